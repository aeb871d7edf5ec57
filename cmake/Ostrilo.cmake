# Shared helpers for the areas' CMakeLists.txt files.

# ostrilo_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>])
# One GoogleTest executable per test area; every test is registered with CTest by name.
function(ostrilo_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # Each test links the whole chart library: compressed debug sections keep a build folder of
  # seventy of them to a few gigabytes.
  target_link_options(${name} PRIVATE -Wl,--compress-debug-sections=zlib)
  target_compile_definitions(${name} PRIVATE
    OSTRILO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    OSTRILO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# kivgraf_library(<name> SOURCES <files...> LIBS <targets...>)
# A Kivgraf library: a static archive <name>_archive plus the interface target <name> that
# programs and tests link. Units register their classes from static initialisers and many are
# named by nothing else, so the archive is linked whole: a chart file naming a class of a unit
# nobody references must still load.
function(kivgraf_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_archive STATIC ${K_SOURCES})
  set_target_properties(${name}_archive PROPERTIES OUTPUT_NAME ${name})
  target_include_directories(${name}_archive PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_archive PUBLIC ${K_LIBS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()
