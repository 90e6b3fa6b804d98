# Exports the progress of a fresh data folder, checks it is the cloud record, and imports it back.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data --export-save ${WORK}/save.json
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the export exited with ${rc}: ${err}")
endif()
file(READ ${WORK}/save.json save)
if(NOT save MATCHES "^{\"s\":.*,\"sl\":")
  message(FATAL_ERROR "the export is not a cloud record: ${save}")
endif()
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data --import-save ${WORK}/save.json
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the import of an exported save exited with ${rc}: ${err}")
endif()
