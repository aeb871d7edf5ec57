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
  # A program that links a chart library registers it in its main (tests/support/KivgrafTestMain.cpp).
  kivgraf_linked_level(level ${T_LIBS})
  if(level)
    list(GET KIVGRAF_LEVELS ${level} library)
    if(library STREQUAL "Core")
      set(header "KivUnits.h")
    else()
      set(header "Kiv${library}Units.h")
    endif()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/KivgrafTestMain.cpp)
    target_compile_definitions(${name} PRIVATE KIVGRAF_UNITS_HEADER="${header}"
      KIVGRAF_REGISTER=RegisterKivgraf${library} KIVGRAF_UNREGISTER=UnRegisterKivgraf${library})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# The chart libraries from the bottom up; index 0 stands for none.
set(KIVGRAF_LEVELS "" Core Editor Tools Series)

# kivgraf_linked_level(<out> <targets...>)
# The highest chart library (an index into KIVGRAF_LEVELS, 0 for none) that the targets link,
# directly or through other targets.
function(kivgraf_linked_level out)
  set(level 0)
  set(queue ${ARGN})
  set(seen "")
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    set(index 1)
    foreach(library IN ITEMS core editor tools series)
      if(item MATCHES "kivgraf_${library}(_archive)?([>,]|$)" AND index GREATER level)
        set(level ${index})
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    if(TARGET ${item})
      get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
      if(deps)
        list(APPEND queue ${deps})
      endif()
      get_target_property(type ${item} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(deps ${item} LINK_LIBRARIES)
        if(deps)
          list(APPEND queue ${deps})
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

# kivgraf_library(<name> SOURCES <files...> LIBS <targets...>)
# A Kivgraf library: a static archive <name>_archive plus the interface target <name> that
# programs and tests link. Units register from the library's one table of units
# (Kiv<Library>Units.cpp), which names every unit, so the linker keeps them all without
# whole-archive linking; the library's Register makes its Qt resources known.
function(kivgraf_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_archive STATIC ${K_SOURCES})
  set_target_properties(${name}_archive PROPERTIES OUTPUT_NAME ${name})
  target_include_directories(${name}_archive PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_archive PUBLIC ${K_LIBS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${name}_archive)
endfunction()
