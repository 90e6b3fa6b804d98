# Breaks a popup of a copy of the content (its yes button calls an operation that does not exist) and
# fails unless the game stops before the first scene with exit code 1, naming the popup's file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(READ ${WORK}/content/prefabs/P_PopupAlert.json popup)
string(REPLACE "\"ClickYes\"" "\"ClickYess\"" popup "${popup}")
file(WRITE ${WORK}/content/prefabs/P_PopupAlert.json "${popup}")
execute_process(COMMAND ${GAME} --headless --frames 600 --data-dir ${WORK}/data --content-dir ${WORK}/content
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1:\n${err}")
endif()
if(NOT err MATCHES "broken content: prefabs/P_PopupAlert.json: [^\n]*UIPopupAlert has no operation \"ClickYess\"")
  message(FATAL_ERROR "the first broken file is not named:\n${err}")
endif()
if(err MATCHES "IntroScene")
  message(FATAL_ERROR "a scene was opened:\n${err}")
endif()
