# Runs GAME with ARGS and fails unless it exits with EXPECT (and, when given, prints a line that
# matches OUTPUT on standard output, and writes standard error that matches ERROR).
execute_process(COMMAND ${GAME} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT}: ${err}\n${out}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "no output line matches \"${OUTPUT}\":\n${out}")
endif()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "standard error does not match \"${ERROR}\":\n${err}")
endif()
