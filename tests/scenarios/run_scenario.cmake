# Runs the program headless on a fresh data directory with one scenario script.
# A scenario script may start with lines
#   "#! --option value"  that add program options (@SCENARIOS@ stands for
#                        tests/scenarios, e.g. for a native layer's answers);
#   "#< NAME"            that start from the prepared record
#                        tests/scenarios/records/NAME.txt ("key=value" lines,
#                        written into the store before the run);
#   "#$ NAME=VALUE"      that set an environment variable of the program
#                        (a setting, e.g. ORBALON_FacebookAppID=...);
#   "#~ FILE"            that end the run with SIGTERM once the script has
#                        taken the screenshot FILE, as a desktop's session
#                        ends it;
#   "#= KEY VALUE"       that the stored record must hold after the run
#                        (VALUE "(none)": the key must not be there; none: it is empty;
#                        "~RE": a value RE matches whole).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(STRINGS ${SCRIPT} header REGEX "^#[!<=~$] ")
set(extra "")
set(expect "")
set(term "")
set(environment "")
foreach(line ${header})
  if(line MATCHES "^#! (.*)")
    string(REPLACE "@SCENARIOS@" "${SOURCE}" opts "${CMAKE_MATCH_1}")
    separate_arguments(opts UNIX_COMMAND "${opts}")
    list(APPEND extra ${opts})
  elseif(line MATCHES "^#< (.*)")
    execute_process(COMMAND ${RECORD_CHECK} --write ${WORK}/data/orbalon.sqlite ${SOURCE}/records/${CMAKE_MATCH_1}.txt
                    RESULT_VARIABLE wrote)
    if(NOT wrote EQUAL 0)
      message(FATAL_ERROR "the prepared record ${CMAKE_MATCH_1} could not be written")
    endif()
  elseif(line MATCHES "^#[$] ([A-Za-z_][A-Za-z0-9_]*=.*)")
    list(APPEND environment "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#~ (.*)")
    set(term ${RECORD_CHECK} --term-at ${WORK}/${CMAKE_MATCH_1})
  elseif(line MATCHES "^#= ([^ ]+) ?(.*)")
    list(APPEND expect "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  endif()
endforeach()
if(environment)
  set(environment ${CMAKE_COMMAND} -E env ${environment})
endif()
execute_process(
  COMMAND ${environment} ${term} ${PROGRAM} --headless --data-dir ${WORK}/data --script ${SCRIPT} --seed 1 ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed with ${rc}")
endif()
if(expect)
  execute_process(COMMAND ${RECORD_CHECK} ${WORK}/data/orbalon.sqlite ${expect} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "scenario ${SCRIPT} left another record (above)")
  endif()
endif()
