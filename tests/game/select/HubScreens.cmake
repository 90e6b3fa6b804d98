# Plays a scenario offscreen in a fresh data folder and fails unless it ends well and every listed
# picture was written into WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
# The device language the first start takes (LANGUAGE=en_US.UTF-8, ko_KR.UTF-8); the caller's otherwise.
if(DEFINED LANGUAGE)
  set(ENV{LC_ALL} ${LANGUAGE})
  set(ENV{LANG} ${LANGUAGE})
endif()
execute_process(COMMAND ${GAME} --headless --fixed-dt 0.016666 --data-dir ${WORK}/data ${ARGS} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_FILE ${WORK}/run.log OUTPUT_QUIET)
file(READ ${WORK}/run.log log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run exited with ${rc}:\n${log}")
endif()
foreach(picture ${PICTURES})
  if(NOT EXISTS ${WORK}/${picture}.png)
    message(FATAL_ERROR "${picture}.png was not written:\n${log}")
  endif()
endforeach()
