# Shared helpers for the areas' CMakeLists.txt files.

include(GNUInstallDirs)  # the install folders ostrilo_shared_library and the programs use

# ostrilo_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#              [EACH_TEST | SHARDS <n>] [OWN_EXECUTABLE])
# A test area, run by CTest as one process: starting a process that loads the chart libraries and
# Qt costs more than most tests. SHARDS splits a long area into n processes (GoogleTest's sharding,
# CTest test `<name>:<i>`) that run side by side; EACH_TEST registers every test by name, for tests
# that mostly wait on the simulated instrument and so are better overlapped one by one.
#
# The areas that link a chart library are folded into one executable per chart library
# (kivgraf_<library>_tests), and each area's CTest test runs its own suites there through a
# GoogleTest filter. Compiled apart, every small area parsed the chart headers once more and was
# linked once more; folded, the unity build batches neighbouring areas and the headers are parsed
# once per batch. What an area sets up for its whole process (a class registered before main, a
# hook installed for every test) then reaches the other areas of its executable too: a test that
# needs it absent undoes it for its own run. An area whose target needs more than sources and
# libraries (its own resources, moc) says OWN_EXECUTABLE. After the call, OSTRILO_TEST_TARGET names
# the executable the area's sources went into.
option(OSTRILO_FOLD_TESTS "Fold the chart test areas into one executable per chart library" ON)
function(ostrilo_test name)
  cmake_parse_arguments(T "EACH_TEST;OWN_EXECUTABLE" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  kivgraf_linked_level(level ${T_LIBS})
  set(sources "")
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${path}")
  endforeach()

  if(level AND OSTRILO_FOLD_TESTS AND NOT T_EACH_TEST AND NOT T_OWN_EXECUTABLE)
    list(GET KIVGRAF_LEVELS ${level} library)
    string(TOLOWER "kivgraf_${library}_tests" target)
    if(NOT TARGET ${target})
      ostrilo_test_executable(${target} ${level} "${sources}" "${T_LIBS}")
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
      set_property(GLOBAL APPEND PROPERTY OSTRILO_TEST_FOLDS ${target})
    else()
      target_sources(${target} PRIVATE ${sources})
    endif()
    ostrilo_test_filter(filter ${target} ${name} ${sources})
    set(command ${target} --gtest_filter=${filter})
  else()
    set(target ${name})
    ostrilo_test_executable(${target} ${level} "${sources}" "${T_LIBS}")
    set(command ${target})
  endif()
  target_link_libraries(${target} PRIVATE ${T_LIBS})
  ostrilo_path_definitions(${target} ${sources})
  set(OSTRILO_TEST_TARGET ${target} PARENT_SCOPE)

  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(OSTRILO_SANITIZE)
    # The instrumented build runs several times slower, and more so on a shared machine.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  # Each test process keeps to one processor of its own: Qt spreads large fills over a thread per
  # processor, and eight test processes doing so on eight processors spend more time switching
  # threads and flushing each other's address spaces than drawing. Tests that run the simulated
  # instrument beside them (devlink, devsim, viewer) need a processor for it and stay free.
  set(pinned ON)
  if("devlink" IN_LIST T_LABELS OR "devsim" IN_LIST T_LABELS OR "viewer" IN_LIST T_LABELS)
    set(pinned OFF)
  endif()
  if(T_EACH_TEST)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} PROCESSOR_AFFINITY ${pinned}
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  foreach(index RANGE 1 ${T_SHARDS})
    set(test_name ${name})
    if(T_SHARDS GREATER 1)
      set(test_name ${name}:${index})
    endif()
    add_test(NAME ${test_name} COMMAND ${command} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} PROCESSOR_AFFINITY ${pinned})
    if(T_SHARDS GREATER 1)
      math(EXPR shard "${index} - 1")
      set_property(TEST ${test_name} PROPERTY ENVIRONMENT
        GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
  endforeach()
endfunction()

# ostrilo_test_executable(<target> <level> <sources> <libs>)
# A GoogleTest executable. One that links a chart library (level > 0) or Qt's widgets shares the
# tests' precompiled headers; one that links a chart library registers it in its main
# (tests/support/KivgrafTestMain.cpp).
function(ostrilo_test_executable target level sources libs)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/tests/support/include)
  if(TARGET ostrilo_test_pch AND (level OR "Qt6::Widgets" IN_LIST libs OR "ostrilo_qt_test_env" IN_LIST libs))
    target_precompile_headers(${target} REUSE_FROM ostrilo_test_pch)
  endif()
  if(NOT level)
    return()
  endif()
  list(GET KIVGRAF_LEVELS ${level} library)
  if(library STREQUAL "Core")
    set(header "KivUnits.h")
  else()
    set(header "Kiv${library}Units.h")
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/KivgrafTestMain.cpp)
  target_compile_definitions(${target} PRIVATE KIVGRAF_UNITS_HEADER="${header}"
    KIVGRAF_REGISTER=RegisterKivgraf${library} KIVGRAF_UNREGISTER=UnRegisterKivgraf${library})
endfunction()

# ostrilo_test_filter(<out> <executable> <area> <sources...>)
# The GoogleTest filter that selects an area's tests in a folded executable: every suite its
# sources define, plain, parameterised (<prefix>/<suite>.<test>) or typed (<suite>/<n>.<test>).
# Two areas of one executable may not share a suite: the filter would run both, and two fixtures of
# one name would be one class. The executable's <executable>_folds test checks that the filters
# select every test it holds exactly once.
function(ostrilo_test_filter out executable area)
  set(suites "")
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  if(NOT suites)
    message(FATAL_ERROR "Test area ${area}: no GoogleTest suite found in its sources")
  endif()
  set(patterns "")
  foreach(suite IN LISTS suites)
    get_property(owner GLOBAL PROPERTY OSTRILO_SUITE_${executable}_${suite})
    if(owner AND NOT owner STREQUAL area)
      message(FATAL_ERROR "Test suite ${suite} is in ${owner} and ${area}, which share ${executable}: "
        "rename one of them")
    endif()
    set_property(GLOBAL PROPERTY OSTRILO_SUITE_${executable}_${suite} ${area})
    list(APPEND patterns "${suite}.*" "*/${suite}.*" "${suite}/*")
  endforeach()
  list(JOIN patterns ":" filter)
  set_property(GLOBAL APPEND PROPERTY OSTRILO_FOLD_FILTERS_${executable} "${filter}")
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# ostrilo_test_fold_checks()
# For each folded executable, a test that its areas' filters together select each of its tests
# exactly once: a test no area selects would silently never run.
function(ostrilo_test_fold_checks)
  get_property(folds GLOBAL PROPERTY OSTRILO_TEST_FOLDS)
  foreach(executable IN LISTS folds)
    get_property(filters GLOBAL PROPERTY OSTRILO_FOLD_FILTERS_${executable})
    add_test(NAME ${executable}_folds
      COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/support/fold_coverage.py
        $<TARGET_FILE:${executable}> ${filters})
    set_tests_properties(${executable}_folds PROPERTIES LABELS chart TIMEOUT 60)
  endforeach()
endfunction()

# Precompiled headers. The standard library, Qt and GoogleTest headers are most of what a unit
# parses (some 160,000 lines against a few thousand of our own), so each library parses them once;
# the test executables share one set (ostrilo_test_pch, tests/support). GCC only: the sanitizer and
# fuzzing builds use clang and compile without them.
option(OSTRILO_PCH "Precompiled headers for the standard library, Qt and GoogleTest (GCC)" ON)
set(OSTRILO_PCH_STD <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <unordered_map>
  <utility> <variant> <vector>)
set(OSTRILO_PCH_QT <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant> <QtCore/QDateTime> <QtGui/QColor> <QtGui/QFont>
  <QtGui/QImage> <QtGui/QPainter> <QtGui/QPen> <QtGui/QBrush> <QtWidgets/QWidget>)
set(OSTRILO_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
if(OSTRILO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT OSTRILO_SANITIZE)
  set(OSTRILO_USE_PCH ON)
else()
  set(OSTRILO_USE_PCH OFF)
endif()

# ostrilo_precompile(<target> [QT] [GTEST])
# The standard library headers, with QT the Qt ones and with GTEST GoogleTest's, precompiled for the
# target (C++ only).
function(ostrilo_precompile target)
  if(NOT OSTRILO_USE_PCH)
    return()
  endif()
  set(headers ${OSTRILO_PCH_STD})
  if("QT" IN_LIST ARGN)
    list(APPEND headers ${OSTRILO_PCH_QT})
  endif()
  if("GTEST" IN_LIST ARGN)
    list(APPEND headers ${OSTRILO_PCH_GTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# ostrilo_path_definitions(<target> <absolute sources...>)
# TEST_DATA_DIR, the area's data folder, goes only to the sources that use it, or to the whole target
# when a header of its folder does: an absolute path on a command line keeps the compiler cache from
# sharing objects between two checkouts, and a source with definitions of its own is compiled
# outside the unity batches. The checkout's and the build's folders come from the generated
# TestPaths.h instead, so the many tests that write their pictures under the build stay batched.
function(ostrilo_path_definitions target)
  set(definition TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # A folded executable holds several areas, each with its own data folder: there a header's use
  # brings the definition to each source of the area instead of to the whole target.
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(every_source OFF)
  file(GLOB headers "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" hits REGEX "TEST_DATA_DIR")
    if(hits AND target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      target_compile_definitions(${target} PRIVATE ${definition})
      return()
    elseif(hits)
      set(every_source ON)
    endif()
  endforeach()
  foreach(path IN LISTS ARGN)
    if(path MATCHES "\\.(cpp|c)$" AND EXISTS "${path}")
      set(hits ${every_source})
      if(NOT hits)
        file(STRINGS "${path}" hits REGEX "TEST_DATA_DIR")
      endif()
      if(hits)
        set_property(SOURCE "${path}" TARGET_DIRECTORY ${target}
          APPEND PROPERTY COMPILE_DEFINITIONS ${definition})
      endif()
    endif()
  endforeach()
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
      if(item MATCHES "kivgraf_${library}([>,]|$)" AND index GREATER level)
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
# A Kivgraf library: the shared library lib<name>.so with an soname, which programs and tests
# link, so that a changed unit relinks one library and nothing else. Units register from the
# library's one table of units (Kiv<Library>Units.cpp); the library's Register makes its Qt
# resources known.
function(kivgraf_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${K_SOURCES})
  ostrilo_shared_library(${name})
  ostrilo_unity_big_units_alone(${K_SOURCES})
  ostrilo_precompile(${name} QT)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_LIBS})
endfunction()

# ostrilo_shared_library(<target>)
# The settings every shared library of the project shares: an soname, calls inside the library
# bound at compile time (nothing interposes our symbols, and the fast paths need the inlining),
# installed beside the programs, which find it through their run path.
function(ostrilo_shared_library target)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  # Calls into the library's own functions bind at link time: the loader then resolves far fewer
  # symbols, which every test process and every start of the program pays for.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ostrilo
    NAMELINK_SKIP)
endfunction()

# ostrilo_unity_big_units_alone(<sources...>)
# A unit of more than 800 lines is compiled alone in a unity build: its own code outweighs the
# headers it would share, and in a batch a change to it would recompile seven neighbours too.
function(ostrilo_unity_big_units_alone)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(path MATCHES "\\.cpp$" AND EXISTS "${path}")
      file(STRINGS "${path}" lines)
      list(LENGTH lines count)
      if(count GREATER 800)
        set_property(SOURCE "${path}" PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()
