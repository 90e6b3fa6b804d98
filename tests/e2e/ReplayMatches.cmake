# Records a run (a scenario SCRIPT, or the game's own RUN arguments such as --autoplay), replays the
# recording in a fresh data folder, and fails unless the two runs logged the same lines and left the
# same saved progress.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(DEFINED SCRIPT)
  set(RUN --script ${SCRIPT})
endif()
execute_process(COMMAND ${GAME} --headless ${RUN} --record-input ${WORK}/run.input --data-dir ${WORK}/a
                RESULT_VARIABLE rc ERROR_FILE ${WORK}/a.log OUTPUT_FILE ${WORK}/a.out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run exited with ${rc}")
endif()
# The replay gets another heap layout (no per-thread cache, small blocks mapped apart), so a run that
# depends on where its objects happen to lie in memory shows here.
execute_process(COMMAND ${CMAKE_COMMAND} -E env GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=4096
                        ${GAME} --headless --replay ${WORK}/run.input --data-dir ${WORK}/b
                RESULT_VARIABLE rc ERROR_FILE ${WORK}/b.log OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}")
endif()
foreach(side a b)
  execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/${side} --export-save ${WORK}/${side}.save
                  RESULT_VARIABLE rc)
endforeach()
file(READ ${WORK}/a.log logA)
file(READ ${WORK}/b.log logB)
file(READ ${WORK}/a.save saveA)
file(READ ${WORK}/b.save saveB)
if(NOT logA STREQUAL logB)
  message(FATAL_ERROR "the replay logged other lines:\n--- recorded\n${logA}\n--- replayed\n${logB}")
endif()
if(NOT saveA STREQUAL saveB)
  message(FATAL_ERROR "the replay left other progress:\n${saveA}\n${saveB}")
endif()
file(READ ${WORK}/run.input recording)
if(NOT recording MATCHES "TouchDown" OR NOT recording MATCHES "\nend [0-9]+")
  message(FATAL_ERROR "the recording holds no input:\n${recording}")
endif()
