# Runs the program headless on a fresh data directory with one scenario script.
# A scenario script may start with lines "#! --option value" that add program options.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} header REGEX "^#! ")
set(extra "")
foreach(line ${header})
  string(REGEX REPLACE "^#! " "" opts "${line}")
  separate_arguments(opts UNIX_COMMAND "${opts}")
  list(APPEND extra ${opts})
endforeach()
execute_process(
  COMMAND ${PROGRAM} --headless --data-dir ${WORK}/data --script ${SCRIPT} --seed 1 ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed with ${rc}")
endif()
