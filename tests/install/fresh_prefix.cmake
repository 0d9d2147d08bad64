# Installs the build into a fresh prefix and starts the installed program
# from a folder of its own: it must find its resources there and draw the
# title.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the install failed with ${rc}")
endif()
foreach(f bin/orbalon share/applications/orbalon.desktop share/icons/hicolor/256x256/apps/orbalon.png
          share/orbalon/res/MainScene/MainLayer.json share/orbalon/res/Levels/Level_615.json)
  if(NOT EXISTS ${WORK}/prefix/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=ORBALON_RES_DIR
          ${WORK}/prefix/bin/orbalon --headless --data-dir ${WORK}/data --script ${SCRIPT} --seed 1
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program failed with ${rc}")
endif()
if(NOT EXISTS ${WORK}/elsewhere/title.png)
  message(FATAL_ERROR "the installed program drew no title")
endif()
