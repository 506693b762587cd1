# Installs the build into a scratch prefix and starts the installed game from an unrelated
# folder: bin/orvane must find share/orvane-drive. Run by ctest with BINARY_DIR and SCRATCH set.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${SCRATCH}/prefix"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(part bin/orvane share/orvane-drive/config/game.json share/orvane-drive/Levels/Level1.json)
  if(NOT EXISTS "${SCRATCH}/prefix/${part}")
    message(FATAL_ERROR "the installed layout lacks ${part}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${SCRATCH}/cwd")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=ORVANE_ASSETS_DIR
                        "${SCRATCH}/prefix/bin/orvane" --headless --frames 3 --data-dir "${SCRATCH}/data"
                WORKING_DIRECTORY "${SCRATCH}/cwd" RESULT_VARIABLE ran ERROR_VARIABLE said OUTPUT_QUIET)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game did not start (${ran}): ${said}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
