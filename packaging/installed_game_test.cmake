# Installs the build into a fresh prefix and runs the installed game headless for a few frames,
# with nothing pointing it at the source tree: it has to find its content beside itself.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/vornhallow bin/vh-progress bin/vh-analytics share/vornhallow/build.json
          share/applications/com.vornhallow.game.desktop
          share/metainfo/com.vornhallow.game.metainfo.xml
          share/icons/hicolor/256x256/apps/com.vornhallow.game.png share/man/man6/vornhallow.6)
  if(NOT EXISTS ${WORK_DIR}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VORNHALLOW_ASSETS
                        ${WORK_DIR}/prefix/bin/vornhallow --headless --frames 30 --verbose
                        --data-dir ${WORK_DIR}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}\n${err}")
endif()
string(FIND "${out}" "assets: ${WORK_DIR}/prefix/share/vornhallow" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not use its installed content:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
