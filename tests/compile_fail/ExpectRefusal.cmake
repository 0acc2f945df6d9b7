# Runs the compiler on SNIPPET with CASE defined; passes only when it refuses the file with
# MESSAGE among its errors (a crash, a typo or a clean compile does not count).
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DCASE_${CASE} ${SNIPPET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "CASE_${CASE} compiled; expected a refusal with \"${MESSAGE}\"")
endif()
string(FIND "${out}${err}" "${MESSAGE}" at)
if(at EQUAL -1 OR "${err}" MATCHES "internal compiler error")
  message(FATAL_ERROR "CASE_${CASE} was refused without \"${MESSAGE}\":\n${err}")
endif()
