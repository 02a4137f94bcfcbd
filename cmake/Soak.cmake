# Days of daily use of the service (soak/DailyUse.h): a library that the soak
# test (tests/soak/) plays for a week, and the tool morvik-soak that plays as
# many days as asked (README.md: a simulated year in bounded memory).
file(GLOB MORVIK_SOAK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/soak/*.cpp)
list(REMOVE_ITEM MORVIK_SOAK_SOURCES ${CMAKE_SOURCE_DIR}/soak/main.cpp)
add_library(morvik_soak STATIC ${MORVIK_SOAK_SOURCES})
target_include_directories(morvik_soak PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(morvik_soak PRIVATE ${MORVIK_HOST_FLAGS})
target_link_libraries(morvik_soak PUBLIC morvik_emulator)
target_link_libraries(morvik-tests PRIVATE morvik_soak)
add_executable(morvik-soak ${CMAKE_SOURCE_DIR}/soak/main.cpp)
target_compile_options(morvik-soak PRIVATE ${MORVIK_HOST_FLAGS})
target_link_libraries(morvik-soak PRIVATE morvik_soak)
