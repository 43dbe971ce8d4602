# The tools on the command line: the bot's lines and the input script it wrote, which plays the same
# game again headless; the level checker on a catalogue with a fault; the tools' wrong options.
# Run with -DEXE=<plinthar-rails> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The bot from a first run: a line per level (the tutorial is level 1, target 4), then the summary.
execute_process(COMMAND "${EXE}" bot --levels 3 --seed 2 --data-dir "${WORK}/played" --input-out "${WORK}/played.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n +1 +0 +4  won +[0-9.]+ +2  reached 4" OR NOT out MATCHES "\n3 levels: 3 won, 0 lost")
  message(FATAL_ERROR "the bot gave rc=${rc} out=${out} err=${err}")
endif()

# Its script, played headless from a new folder holding the preferences its header names, for the frames
# it says it played, ends with the preferences the bot's own game stored.
file(READ "${WORK}/played.txt" script)
if(NOT script MATCHES "# seed 2\n" OR NOT script MATCHES "# prefs ([^\n]*)\n")
  message(FATAL_ERROR "the script has no seed or preferences in its header: ${script}")
endif()
file(WRITE "${WORK}/replay/prefs.json" "${CMAKE_MATCH_1}")
if(NOT script MATCHES "# ([0-9]+) frames played")
  message(FATAL_ERROR "the script does not say how many frames were played")
endif()
execute_process(COMMAND "${EXE}" --headless --seed 2 --data-dir "${WORK}/replay" --input "${WORK}/played.txt"
                        --frames ${CMAKE_MATCH_1} --state "${WORK}/state.json" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script did not replay: rc=${rc} err=${err}")
endif()
file(READ "${WORK}/played/prefs.json" played)
file(READ "${WORK}/state.json" state)
string(JSON replayed GET "${state}" prefs)
string(JSON count LENGTH "${played}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${played}" ${i})
  string(JSON want GET "${played}" ${key})
  string(JSON got ERROR_VARIABLE missing GET "${replayed}" ${key})
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "the replay stored ${key} = ${got}, the bot's game ${want}")
  endif()
endforeach()

# The folder holds the last win too, stored in the frame it was won: a second run goes on from the level
# after it.
string(JSON level GET "${played}" LEVEL)
if(NOT level EQUAL 4)
  message(FATAL_ERROR "after three wins from a first run the folder holds level ${level}")
endif()
execute_process(COMMAND "${EXE}" bot --levels 1 --seed 2 --data-dir "${WORK}/played"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n +4 +3 ")
  message(FATAL_ERROR "the bot's second run on the folder did not go on at level 4: rc=${rc} out=${out} err=${err}")
endif()

# A catalogue whose second record asks for more than the ladder's top: the checker names the record and
# the field, plays the level's default target in its place, and exits 1.
set(record "\"TrainSpawnLocationXY\": \"0,-3\", \"TrainInitValue\": \"2\", \"PickUpDistance\": \"0.7\", \"RotateSpeed\": \"20\"")
file(WRITE "${WORK}/hard/LevelsData/LevelsData.json"
     "{\"levelsData\": [{${record}, \"LevelTarget\": \"4\"}, {${record}, \"LevelTarget\": \"4096\"}]}")
execute_process(COMMAND "${EXE}" check-levels --resources "${WORK}/hard" --seeds 1 --jobs 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1
   OR NOT out MATCHES "\n  record 1: LevelTarget '4096' is not a ladder value from 4 to 2048; keeping 16\n"
   OR NOT out MATCHES "\n +0 +1 +2 +4 +1/1 " OR NOT out MATCHES "\n +1 +2 +2 +16 +[01]/1 "
   OR NOT out MATCHES "faults in the catalogue: record 1\n$")
  message(FATAL_ERROR "the checker on a record with a target off the ladder gave rc=${rc} out=${out} err=${err}")
endif()

# Wrong options and files are one message and exit code 2.
foreach(args "bot;--levels;0" "bot;--seed;many" "bot;--input-out;${WORK}/no/such/folder/x.txt" "--headless;bot"
             "bot;--frames;3" "check-levels;--seeds;0" "check-levels;--resources;${WORK}/nothing-here")
  execute_process(COMMAND "${EXE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "'${args}' gave rc=${rc} err=${err}")
  endif()
endforeach()
foreach(case "bot;--levels;0x10;--levels must be a whole number from 1 to 100000, not '0x10'"
             "bot;--budget;nan;--budget must be a whole number from 1 to 3600000, not 'nan'"
             "check-levels;--seeds;-1;--seeds must be a whole number from 1 to 1000, not '-1'"
             "check-levels;--jobs;0;--jobs must be a whole number from 1 to 1024, not '0'")
  list(POP_BACK case message)
  execute_process(COMMAND "${EXE}" ${case} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL "plinthar-rails: ${message}\n")
    message(FATAL_ERROR "'${case}' gave rc=${rc} err=${err}")
  endif()
endforeach()
execute_process(COMMAND "${EXE}" bot --input-out "${WORK}/no/such/folder/x.txt" ERROR_VARIABLE err)
if(NOT err MATCHES "plinthar-rails: cannot write the input script .*/no/such/folder/x.txt: No such file or directory\n$")
  message(FATAL_ERROR "an unwritable script gave: ${err}")
endif()
execute_process(COMMAND "${EXE}" check-levels --resources "${WORK}/nothing-here" ERROR_VARIABLE err)
if(NOT err MATCHES "plinthar-rails: --resources .*/nothing-here: there is no such folder\n$")
  message(FATAL_ERROR "a missing catalogue gave: ${err}")
endif()
