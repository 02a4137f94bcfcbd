# The button service's resources: compiles resources/Morvik.rc with binutils'
# windres into the standard .res format, the same script the device build
# gives the SDK's resource compiler.
#
# Defines the function morvik_compile_resources, the target morvik_resources
# (built by default) and the variable MORVIK_SERVICE_RES, the path of the
# compiled Morvik.res. Adds the test that
# the committed icons are what tools/draw_icons.py draws.

find_program(MORVIK_WINDRES NAMES x86_64-w64-mingw32-windres windres
  DOC "binutils' resource compiler for Windows resource scripts")
if(NOT MORVIK_WINDRES)
  message(FATAL_ERROR
    "windres was not found: it compiles resources/Morvik.rc. Install the Debian package "
    "binutils-mingw-w64-x86-64 (apt-get install binutils-mingw-w64-x86-64), or pass "
    "-DMORVIK_WINDRES=/path/to/windres.")
endif()

# windres looks for a cross compiler of its own name to preprocess the script;
# the host's C compiler does the same job and is always there.
set(_morvik_rc_preprocessor ${CMAKE_C_COMPILER})
if(NOT _morvik_rc_preprocessor)
  set(_morvik_rc_preprocessor cpp)
endif()

# Compiles a resource script into a .res file: its include files and icons
# are looked up in the script's folder, then in the resources folder (so a
# test's script can use the product's icons). Further arguments are files the
# compilation depends on.
function(morvik_compile_resources output script)
  get_filename_component(_folder ${script} DIRECTORY)
  get_filename_component(_name ${output} NAME)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${MORVIK_WINDRES}
      --preprocessor=${_morvik_rc_preprocessor}
      --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
      --include-dir=${_folder} --include-dir=${CMAKE_SOURCE_DIR}/resources
      -O res -o ${output} ${script}
    DEPENDS ${script} ${ARGN}
    WORKING_DIRECTORY ${_folder}
    COMMENT "Compiling resources (${_name})"
    VERBATIM)
endfunction()

set(_morvik_resource_dir ${CMAKE_SOURCE_DIR}/resources)

file(GLOB _morvik_icons CONFIGURE_DEPENDS ${_morvik_resource_dir}/icons/*.ico)
set(MORVIK_SERVICE_RES ${CMAKE_BINARY_DIR}/Morvik.res CACHE INTERNAL
  "The button service's compiled resources")
morvik_compile_resources(${MORVIK_SERVICE_RES} ${_morvik_resource_dir}/Morvik.rc
  ${_morvik_resource_dir}/ResourceIds.h ${_morvik_resource_dir}/Version.h ${_morvik_icons})
add_custom_target(morvik_resources ALL DEPENDS ${MORVIK_SERVICE_RES})

add_test(NAME icons_match_their_script
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/draw_icons.py --check ${_morvik_resource_dir}/icons)

# Icons 10000 to 10007 at the settings program's numbers, for its tests until
# the program has its own resource script.
set(MORVIK_SETTINGS_TEST_RES ${CMAKE_BINARY_DIR}/SettingsTestIcons.res CACHE INTERNAL
  "Icons at the settings program's numbers, for the tests")
morvik_compile_resources(${MORVIK_SETTINGS_TEST_RES} ${CMAKE_SOURCE_DIR}/tests/settings/SettingsTestIcons.rc
  ${_morvik_resource_dir}/ResourceIds.h ${_morvik_icons})
add_custom_target(morvik_settings_test_resources ALL DEPENDS ${MORVIK_SETTINGS_TEST_RES})
