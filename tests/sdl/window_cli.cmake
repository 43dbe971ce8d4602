# Runs the program's window face from the command line under SDL's offscreen video driver.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# A counted run saves the last frame as a PNG and writes the data folder.
execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --seed 4 --frames 30 --screenshot "${WORK}/shot.png"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a screenshot run failed: rc=${rc} err=${err}")
endif()
foreach(f shot.png data/prefs.json data/plinthar-rails.log data/events.jsonl)
  if(NOT EXISTS "${WORK}/${f}")
    message(FATAL_ERROR "${f} was not written")
  endif()
endforeach()
file(READ "${WORK}/shot.png" head LIMIT 4 HEX)
if(NOT head STREQUAL "89504e47")
  message(FATAL_ERROR "the screenshot is not a PNG: ${head}")
endif()
# The log file keeps the game's lines but not the whole catalogue, and standard error shows neither.
file(READ "${WORK}/data/plinthar-rails.log" log)
if(NOT log MATCHES "Stored SettingsSoundFx" OR log MATCHES "levelsData" OR err MATCHES "levelsData|SettingsSoundFx")
  message(FATAL_ERROR "the log levels went astray: log=${log} err=${err}")
endif()

# Standard error shows only the game's own lines, also with a sound driver that talks on its own (ALSA
# without a sound card writes its lines to standard error unless the game takes them).
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_AUDIODRIVER=alsa
                        "${EXE}" --data-dir "${WORK}/data" --seed 4 --frames 5 RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX REPLACE "(^|\n)plinthar-rails: [^\n]*" "" others "${err}")
if(NOT rc EQUAL 0 OR NOT others MATCHES "^\n*$")
  message(FATAL_ERROR "standard error held lines that are not the game's: rc=${rc} err=${err}")
endif()

# An input script replays in the window too; a malformed one is the same error as headless.
file(WRITE "${WORK}/bad.txt" "0.1 down 1 2\n0.2 jump 3 4\n")
execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --input "${WORK}/bad.txt" --frames 5
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "bad.txt:2: unknown event 'jump'")
  message(FATAL_ERROR "a bad input script in the window gave rc=${rc} err=${err}")
endif()

# A recorded run writes what it was given as an input script, with the seed, the stored preferences and
# the game speed it started from, and a command that plays it at that speed; a recording that cannot be
# written is one message and exit code 2.
execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --seed 4 --frames 30 --game-speed 85
                        --record "${WORK}/recorded.txt"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ "${WORK}/recorded.txt" recorded)
if(NOT rc EQUAL 0 OR NOT recorded MATCHES "# seed 4\n# prefs {[^\n]*\"LEVEL\":1[^\n]*}\n# game speed 85 %\n"
   OR NOT recorded MATCHES "--seed 4 --game-speed 85 " OR NOT recorded MATCHES "# 30 frames played")
  message(FATAL_ERROR "a recorded run gave rc=${rc} err=${err} and wrote ${recorded}")
endif()
execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --frames 5 --record "${WORK}/no/such/folder/r.txt"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "plinthar-rails: cannot write the input script .*/no/such/folder/r.txt: No such file or directory\n$")
  message(FATAL_ERROR "an unwritable recording gave rc=${rc} err=${err}")
endif()

# A screenshot or a recording that does not reach its file whole (a full disk) is one message and exit
# code 1; a pipe takes a screenshot as a file does.
foreach(case "screenshot;the screenshot" "record;the input script")
  list(POP_BACK case what)
  set(output "${case}")
  execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --frames 5 --${output} /dev/full
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err STREQUAL "plinthar-rails: cannot write ${what} /dev/full: No space left on device\n")
    message(FATAL_ERROR "--${output} on a full disk gave rc=${rc} err=${err}")
  endif()
endforeach()
execute_process(COMMAND "${EXE}" --data-dir "${WORK}/data" --frames 5 --screenshot /dev/stdout
                COMMAND od -An -tx1 -v
                RESULTS_VARIABLE rcs OUTPUT_VARIABLE bytes ERROR_VARIABLE err)
if(NOT rcs STREQUAL "0;0" OR NOT bytes MATCHES "^ 89 50 4e 47 ")
  string(SUBSTRING "${bytes}" 0 48 head)
  message(FATAL_ERROR "a screenshot into a pipe gave rc=${rcs} err=${err} and began with ${head}")
endif()

# Wrong options are one message and exit code 2.
foreach(args "--size;12" "--size;540x" "--screenshot;${WORK}/x.png" "--trace;${WORK}/t.jsonl"
             "--headless;--data-dir;${WORK}/d;--fullscreen" "--headless;--data-dir;${WORK}/d;--mute"
             "--headless;--data-dir;${WORK}/d;--record;${WORK}/r.txt" "--no-such-option" "--seed;many")
  execute_process(COMMAND "${EXE}" ${args} --data-dir "${WORK}/data" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "'${args}' gave rc=${rc} err=${err}")
  endif()
endforeach()

# With no display the window face does not play unseen: exit code 1 and one message that says why.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        "${EXE}" --data-dir "${WORK}/data" --frames 5 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES
   "plinthar-rails: no display to open a window on \\(DISPLAY is not set\\); play on a desktop, or run with --headless")
  message(FATAL_ERROR "a run without a display gave rc=${rc} err=${err}")
endif()
