# One bounded fuzz run: the seed corpus from the tree, what the run finds in a fresh folder of the
# build (so the tree is never written), the inputs that fail kept in ARTIFACTS.
# -DFUZZER=<program> -DSEEDS=<folder> -DWORK=<folder> -DRUNS=<n> [-DDICT=<file>]
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
set(args -runs=${RUNS} -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 -max_total_time=120
         -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/)
if(DICT)
  list(APPEND args -dict=${DICT})
endif()
execute_process(COMMAND "${FUZZER}" ${args} "${WORK}/corpus" "${SEEDS}" RESULT_VARIABLE rc
                ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (the input is in ${WORK}/artifacts):\n${out}${log}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: [0-9]+" done "${log}")
message(STATUS "${done}")
