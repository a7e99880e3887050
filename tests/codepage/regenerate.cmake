# Runs the table generator into OUT and fails when the result differs from the committed file.
execute_process(COMMAND ${PYTHON} ${SOURCE}/gen_cp932_tables.py ${SOURCE}/cp932_table.txt ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gen_cp932_tables.py failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SOURCE}/generated/cp932_tables.cpp
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "src/codepage/generated/cp932_tables.cpp is not what gen_cp932_tables.py makes of cp932_table.txt")
endif()
