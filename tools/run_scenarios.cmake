# Plays every scenarios/*.scn with morvik-emu, each on its own device folder
# under WORK, and fails when any of them fails.
#   cmake -DEMU=path/to/morvik-emu -DSRC=source-folder -DWORK=folder -P run_scenarios.cmake
foreach(variable EMU SRC WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_scenarios.cmake: -D${variable}=... is required")
  endif()
endforeach()

file(GLOB scenarios ${SRC}/scenarios/*.scn)
list(SORT scenarios)
if(NOT scenarios)
  message(FATAL_ERROR "no scenarios found in ${SRC}/scenarios")
endif()

file(MAKE_DIRECTORY ${WORK})
set(failed "")
set(passed 0)
foreach(scenario ${scenarios})
  get_filename_component(name ${scenario} NAME_WE)
  set(log ${WORK}/${name}.log)
  execute_process(
    COMMAND ${EMU} run ${scenario} --device ${WORK}/${name} --out ${WORK}/${name}-out
    OUTPUT_FILE ${log}
    ERROR_VARIABLE errors
    RESULT_VARIABLE code)
  if(code EQUAL 0)
    math(EXPR passed "${passed} + 1")
    message(STATUS "passed: ${name}")
  else()
    list(APPEND failed ${name})
    message("FAILED: ${name} (exit ${code}; journal in ${log})\n${errors}")
  endif()
endforeach()

list(LENGTH scenarios total)
list(LENGTH failed failures)
message(STATUS "scenarios: ${passed} passed, ${failures} failed")
if(failed)
  message(FATAL_ERROR "failed scenarios: ${failed}")
endif()
