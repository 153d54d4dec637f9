# cmake -DPRECONV=... -DIN=page.utf8 -DOUT=page -P encode.cmake
# Turns the page's UTF-8 text into groff's own \[uXXXX] escapes, so that any
# roff reads the installed page the same, whatever its locale.
execute_process(COMMAND ${PRECONV} -r -e UTF-8 ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "preconv failed on ${IN}")
endif()
