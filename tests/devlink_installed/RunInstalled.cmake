# cmake -P script: install the pelvarin component, build the consumer against it, run it.
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/consumer-build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${step} failed (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${step}: ok\n${out}")
endfunction()

run(install ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component pelvarin)
file(GLOB_RECURSE package_files ${prefix}/PelvarinConfig.cmake)
if(NOT EXISTS ${prefix}/include/pelvarin/Modbus.h OR NOT package_files)
  message(FATAL_ERROR "the install lacks the headers or the package file")
endif()
run(configure ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DPELVARIN_PREFIX=${prefix}
    -DSANITIZE=${SANITIZE})
run(build ${CMAKE_COMMAND} --build ${build})
run(consumer ${build}/pelvarin_consumer)
