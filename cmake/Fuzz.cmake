# The fuzz targets, fuzz/*Fuzz.cpp: each defines the libFuzzer entry
# LLVMFuzzerTestOneInput and keeps its corpus in fuzz/corpus/<target>/.
#
# Every build links each entry with fuzz/Replay.cpp into <target>-replay, and
# the test fuzz_replay_<target> hands it every file of the target's corpus, so
# that an input the fuzzer once kept and that now fails fails the tests (in CI
# under AddressSanitizer and UndefinedBehaviorSanitizer). No clang is needed.
#
# MORVIK_FUZZ=ON (clang) also builds the libFuzzer executables, named after
# their targets: the fuzzer's coverage with AddressSanitizer and
# UndefinedBehaviorSanitizer, which stops at its first finding.
option(MORVIK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(MORVIK_FUZZ_SANITIZERS address,undefined)
if(MORVIK_FUZZ)
  foreach(target morvik_platform morvik_product)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,${MORVIK_FUZZ_SANITIZERS}
      -fno-sanitize-recover=undefined)
  endforeach()
endif()

file(GLOB MORVIK_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*Fuzz.cpp)
foreach(source ${MORVIK_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(executables ${name}-replay)
  add_executable(${name}-replay ${source} ${CMAKE_SOURCE_DIR}/fuzz/Replay.cpp)
  if(MORVIK_FUZZ)
    list(APPEND executables ${name})
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${MORVIK_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,${MORVIK_FUZZ_SANITIZERS})
    # The replay links the same instrumented libraries, without the fuzzer's own main.
    target_compile_options(${name}-replay PRIVATE -fsanitize=${MORVIK_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined)
    target_link_options(${name}-replay PRIVATE -fsanitize=fuzzer-no-link,${MORVIK_FUZZ_SANITIZERS})
  endif()
  foreach(executable ${executables})
    target_include_directories(${executable} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${executable} PRIVATE ${MORVIK_HOST_FLAGS})
    target_link_libraries(${executable} PRIVATE morvik_product morvik_platform)
  endforeach()
  add_test(NAME fuzz_replay_${name} COMMAND ${name}-replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
endforeach()
