# The level checker on the shipped catalogue with a few seeds: every record is won by at least one.
# Run with -DEXE=<plinthar-rails>.
execute_process(COMMAND "${EXE}" check-levels --seeds 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]/2 " records "${out}")
list(LENGTH records count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 32 OR NOT out MATCHES "every one of the 32 records was won")
  message(FATAL_ERROR "the shipped catalogue's check gave rc=${rc} (${count} record lines) out=${out} err=${err}")
endif()
message(STATUS "${out}")
