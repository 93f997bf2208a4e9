# Regenerates the code page and case tables from this machine's ICU into
# OUTPUT and compares them byte for byte with the checked-in ones.
#   cmake -DGENERATOR=... -DOUTPUT=... -DCHECKED_IN=... -DFILES=a;b -P generated_tables_test.cmake
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the table generator failed: ${status}")
endif()
set(differing)
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${CHECKED_IN}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "tables differ from what ICU gives now: ${differing}\n"
                      "review the change, then: cmake --build BUILD_DIR --target regen-tables")
endif()
message(STATUS "${FILES}: as generated")
