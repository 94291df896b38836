# The suite's fuzzing session (CTest test nrbf_fuzz): a fixed number of runs from a fixed seed, on a
# fresh copy of the seeds, with address randomisation off where the machine allows it (the reader's
# coverage otherwise shifts with where memory lands), so that one commit always gets one verdict.
# Longer sessions that keep what they find are a separate command (README).
#   cmake -DFUZZER=... -DSEEDS=... -DDICT=... -DARTIFACTS=... -DRUNS=... -P FuzzSession.cmake
string(RANDOM LENGTH 12 session)
set(corpus "${ARTIFACTS}/session-${session}")
file(MAKE_DIRECTORY "${corpus}")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${corpus}")

set(command "${FUZZER}" -seed=1 -runs=${RUNS} -reload=0 -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=64
    "-dict=${DICT}" -print_final_stats=1 "-artifact_prefix=${ARTIFACTS}/" "${corpus}")
find_program(SETARCH setarch)
if(SETARCH)
  execute_process(COMMAND "${SETARCH}" -R true RESULT_VARIABLE fixed_addresses OUTPUT_QUIET ERROR_QUIET)
  if(fixed_addresses EQUAL 0)
    list(PREPEND command "${SETARCH}" -R)
  endif()
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result)
file(REMOVE_RECURSE "${corpus}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fuzzer found a fault (exit ${result}): the input is in ${ARTIFACTS}/")
endif()
