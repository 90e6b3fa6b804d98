# Runs GAME with ARGS and fails unless it exits with EXPECT.
execute_process(COMMAND ${GAME} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT}: ${err}")
endif()
