# The package Morvik.cab: a Microsoft cabinet file made by gcab (the Debian
# package gcab) with tools/make_package.py, holding the install description
# made from resources/Morvik.setup.xml, the service, the settings program when
# the build has it, the setup library and the language file.
#
# Defines the target morvik_package (built by default), the variable
# MORVIK_PACKAGE (the path of Morvik.cab) and MORVIK_HAS_SETTINGS (true when a
# settings source holds the settings program's entry).

find_program(MORVIK_GCAB NAMES gcab DOC "gcab, which writes cabinet files")
if(NOT MORVIK_GCAB)
  message(FATAL_ERROR
    "gcab was not found: it makes the package Morvik.cab. Install the Debian package gcab "
    "(apt-get install gcab), or pass -DMORVIK_GCAB=/path/to/gcab.")
endif()

# The settings program is in the package once its entry exists.
set(MORVIK_HAS_SETTINGS OFF)
file(GLOB_RECURSE _morvik_settings_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/settings/*.cpp)
foreach(_source ${_morvik_settings_sources})
  file(STRINGS ${_source} _entry REGEX "PROGRAM_ENTRY\\(MorvikSettings\\)")
  if(_entry)
    set(MORVIK_HAS_SETTINGS ON)
  endif()
endforeach()

file(STRINGS ${CMAKE_SOURCE_DIR}/resources/Version.h _version_line REGEX "define MORVIK_VERSION_TEXT")
string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" _morvik_version "${_version_line}")

set(MORVIK_PACKAGE ${CMAKE_BINARY_DIR}/Morvik.cab)
set(_package_settings --program MorvikSettings.exe=MorvikSettings)
if(NOT MORVIK_HAS_SETTINGS)
  set(_package_settings --without MorvikSettings.exe)
endif()
add_custom_command(OUTPUT ${MORVIK_PACKAGE}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_package.py
    --source ${CMAKE_SOURCE_DIR}/resources/Morvik.setup.xml --version ${_morvik_version}
    --work ${CMAKE_BINARY_DIR}/package --out ${MORVIK_PACKAGE} --gcab ${MORVIK_GCAB}
    --program Morvik.exe=Morvik --library MorvikSetupDLL.dll=MorvikSetupDLL --file Morvik.lng=${MORVIK_LNG}
    ${_package_settings}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/Morvik.setup.xml ${CMAKE_SOURCE_DIR}/tools/make_package.py
    ${CMAKE_SOURCE_DIR}/resources/Version.h ${MORVIK_LNG}
  COMMENT "Making the package Morvik.cab"
  VERBATIM)
add_custom_target(morvik_package ALL DEPENDS ${MORVIK_PACKAGE})
