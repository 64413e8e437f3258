# Runs the fight player on a record with its own temporary folder and checks
# that the run leaves nothing behind there.
#   cmake -DFIGHTPLAY=<program> -DRECORD=<file> -DWORK_DIR=<dir> -P this
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tmp")
set(ENV{TMPDIR} "${WORK_DIR}/tmp")
execute_process(COMMAND "${FIGHTPLAY}" --speedup "${RECORD}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fightplay exited ${rc}:\n${out}${err}")
endif()
file(GLOB left "${WORK_DIR}/tmp/*")
if(left)
  message(FATAL_ERROR "fightplay left behind: ${left}")
endif()
