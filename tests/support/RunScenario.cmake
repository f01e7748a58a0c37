# RunScenario — runs one scenario script through `lumberlanes sim` in a fresh folder with its own store.
# Called by ctest with -DBIN (the binary) -DSCRIPT (the .sim file) -DSOURCE (the repository) -DWORK (a
# scratch folder). A "# scene: <path from the repository root>" line picks the scene; without one the
# binary finds the Game scene itself. The test fails unless every command succeeds (exit status 0).
foreach(var BIN SCRIPT SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScenario.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(args sim --script "${SCRIPT}" --prefs "${WORK}/prefs")
file(STRINGS "${SCRIPT}" header REGEX "^#[ \t]*scene:" LIMIT_COUNT 1)
if(header)
  string(REGEX REPLACE "^#[ \t]*scene:[ \t]*" "" scene "${header}")
  string(STRIP "${scene}" scene)
  list(APPEND args --scene "${SOURCE}/${scene}")
endif()

execute_process(COMMAND "${BIN}" ${args}
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE replies
                ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit status ${status})\n"
                      "--- replies (standard output)\n${replies}\n"
                      "--- log (standard error)\n${log}")
endif()
