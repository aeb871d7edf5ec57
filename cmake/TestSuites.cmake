# Run after a test executable is linked (cmake -P): lists its GoogleTest suites and writes a CTest
# file with one test per suite, so the suite's tests run in one process. Starting a process that
# loads the chart libraries and Qt costs more than most tests themselves.
#   -D TEST_EXE=<path> -D TEST_NAME=<executable's name> -D TEST_DIR=<working dir>
#   -D TEST_LABELS=<labels, comma-separated> -D TEST_TIMEOUT=<s> -D TEST_PINNED=<ON|OFF>
#   -D CTEST_FILE=<file to write>
string(REPLACE "," ";" TEST_LABELS "${TEST_LABELS}")
execute_process(
  COMMAND "${TEST_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed (${status}):\n${errors}${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
set(runnable FALSE)
set(content "")
macro(flush_suite)
  # A suite whose tests are all disabled has nothing to run.
  if(suite AND runnable)
    set(ctest_name "${TEST_NAME}:${suite}")
    string(APPEND content
      "add_test([=[${ctest_name}]=] [==[${TEST_EXE}]==] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${ctest_name}]=] PROPERTIES WORKING_DIRECTORY [==[${TEST_DIR}]==]"
      " TIMEOUT ${TEST_TIMEOUT} LABELS [=[${TEST_LABELS}]=] PROCESSOR_AFFINITY ${TEST_PINNED})\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")  # parameter comments
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ")
    string(STRIP "${line}" test)
    if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      set(runnable TRUE)
    endif()
  else()
    flush_suite()
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    set(runnable FALSE)
  endif()
endforeach()
flush_suite()
file(WRITE "${CTEST_FILE}" "${content}")
