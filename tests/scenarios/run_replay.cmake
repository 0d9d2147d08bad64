# Runs the program headless twice with the same options on fresh data
# directories, with one script, and fails unless both runs end well and
# write the same screenshots, byte for byte.
set(options --headless --seed 7 --clock 1773144000 ${EXTRA})
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(
    COMMAND ${PROGRAM} ${options} --data-dir ${WORK}/${run}/data --script ${SCRIPT}
    WORKING_DIRECTORY ${WORK}/${run}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCRIPT} failed with ${rc}")
  endif()
  file(GLOB taken RELATIVE ${WORK}/${run} ${WORK}/${run}/*.png)
  list(SORT taken)
  list(APPEND shots_${run} ${taken})
endforeach()
if(NOT shots_a)
  message(FATAL_ERROR "${SCRIPT} took no screenshot")
endif()
if(NOT shots_a STREQUAL shots_b)
  message(FATAL_ERROR "the runs took different screenshots: '${shots_a}' and '${shots_b}'")
endif()
set(differ "")
foreach(shot ${shots_a})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${shot} ${WORK}/b/${shot} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ ${shot})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "the second run drew other frames than the first: ${differ} (in ${WORK}/a and ${WORK}/b)")
endif()
