# Runs the program's headless face the way a tool or a bug report would.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/input.txt" "# a swipe up\n0.5 down 540 600\n0.55 move 540 800\n0.6 up 540 800\n")
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data" --input "${WORK}/input.txt" --seconds 2
                        --trace "${WORK}/trace.jsonl" --state "${WORK}/state.json" RESULT_VARIABLE rc
                        ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run failed: ${rc}")
endif()
# A first run of the normal game has nothing to warn about: standard error stays empty.
if(NOT err STREQUAL "")
  message(FATAL_ERROR "a first run wrote to standard error: ${err}")
endif()
foreach(f trace.jsonl state.json data/prefs.json)
  if(NOT EXISTS "${WORK}/${f}")
    message(FATAL_ERROR "${f} was not written")
  endif()
endforeach()
file(READ "${WORK}/state.json" state)
string(JSON frame GET "${state}" frame)
if(NOT frame EQUAL 120)
  message(FATAL_ERROR "expected 120 frames in the state, got ${frame}")
endif()

# The trace keeps every log line whatever its level: the game's own and the whole catalogue.
file(READ "${WORK}/trace.jsonl" trace)
if(NOT trace MATCHES "\"kind\":\"log\",\"text\":\"GO Up\"}" OR NOT trace MATCHES "levelsData")
  message(FATAL_ERROR "the trace lacks log lines: ${trace}")
endif()

# --verbose shows every line of the log on standard error: the catalogue and the game's own lines.
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-verbose" --input "${WORK}/input.txt"
                        --seconds 2 --verbose RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "\nGO Up\n" OR NOT err MATCHES "\"levelsData\"")
  message(FATAL_ERROR "a verbose run gave rc=${rc} err=${err}")
endif()

# Preferences that cannot be read are one warning on standard error, and the game plays on.
file(MAKE_DIRECTORY "${WORK}/data-corrupt")
file(WRITE "${WORK}/data-corrupt/prefs.json" "{\"LEVEL\": ")
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-corrupt" --frames 3 RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "^plinthar-rails: warning: [^\n]*prefs.json[^\n]*\n$")
  message(FATAL_ERROR "unreadable preferences gave rc=${rc} err=${err}")
endif()

# A catalogue without records is one warning on standard error; the catalogue's text is not shown.
file(WRITE "${WORK}/res/LevelsData/LevelsData.json" "{\"levelsData\": []}")
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-res" --resources "${WORK}/res" --frames 3
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL
   "plinthar-rails: warning: Level catalogue: there are no records; the level keeps its default values\n")
  message(FATAL_ERROR "an empty catalogue gave rc=${rc} err=${err}")
endif()

# A malformed line is one message naming the file and line, exit code 2, and nothing runs.
file(WRITE "${WORK}/bad.txt" "0.1 down 1 2\n0.2 jump 3 4\n")
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data2" --input "${WORK}/bad.txt"
                        --trace "${WORK}/bad-trace.jsonl" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "bad.txt:2: unknown event 'jump'")
  message(FATAL_ERROR "a bad input line gave rc=${rc} err=${err}")
endif()
if(EXISTS "${WORK}/bad-trace.jsonl")
  message(FATAL_ERROR "a bad input script still ran")
endif()

# An unknown option is exit code 2.
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data" --no-such-option RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unknown option gave rc=${rc}")
endif()

# A data folder that cannot be made is exit code 2.
file(WRITE "${WORK}/a-file" "x")
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/a-file/sub" --frames 1 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "data folder")
  message(FATAL_ERROR "an unusable data folder gave rc=${rc} err=${err}")
endif()

# Options for one run: played, shown in the state, not stored. --seconds counts real time (120 frames)
# and t the game's own clock, here at 85 %; the input script's times count real time too, so the swipe
# at 0.5 s still turns the train.
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-options" --input "${WORK}/input.txt"
                        --seconds 2 --game-speed 85 --text-size 125 --reduced-motion 1 --state "${WORK}/options.json"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ "${WORK}/options.json" state)
file(READ "${WORK}/data-options/prefs.json" prefs)
string(JSON t GET "${state}" t)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT state MATCHES "\"frame\":120,"
   OR NOT state MATCHES "\"settings\":{\"gameSpeed\":85,\"reducedMotion\":true,\"textSize\":125,"
   OR NOT state MATCHES "\"currentDirection\":\"Up\"" OR prefs MATCHES "Settings(GameSpeed|TextSize|ReducedMotion)")
  message(FATAL_ERROR "a run with options gave rc=${rc} err=${err} state=${state} prefs=${prefs}")
endif()
if(t LESS 1.68 OR t GREATER 1.72)
  message(FATAL_ERROR "two real seconds at 85 % should be about 1.7 s of game time, not ${t}")
endif()

# Headless ignores the system's language: the same state on every machine. --lang sets one for the
# run; a code the game has no catalogue for shows English after one warning.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
                        "${EXE}" --headless --data-dir "${WORK}/data-lang" --frames 3 --state "${WORK}/lang.json"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ "${WORK}/lang.json" state)
string(JSON language GET "${state}" language)
if(NOT rc EQUAL 0 OR NOT language STREQUAL "en" OR NOT state MATCHES "\"text\":\"LEVEL 1\"")
  message(FATAL_ERROR "a run in a German environment gave rc=${rc} language=${language} err=${err}")
endif()
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-lang" --frames 3 --state "${WORK}/lang.json"
                        --lang pt_BR RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ "${WORK}/lang.json" state)
string(JSON language GET "${state}" language)
if(NOT rc EQUAL 0 OR NOT language STREQUAL "pt_BR" OR NOT state MATCHES "\"id\":\"LEVEL {0}\",\"text\":\"NÍVEL 1\"")
  message(FATAL_ERROR "--lang pt_BR gave rc=${rc} language=${language} err=${err}")
endif()
execute_process(COMMAND "${EXE}" --headless --data-dir "${WORK}/data-lang" --frames 3 --lang xx
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "plinthar-rails: warning: The game has no language \"xx\"; it shows English\n")
  message(FATAL_ERROR "--lang xx gave rc=${rc} err=${err}")
endif()
