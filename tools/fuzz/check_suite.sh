#!/bin/sh
# Every fuzz target in this folder (a *Fuzzer.cpp) has its entry in CMakeLists.txt, is built, and
# has its suite run with a fixed seed and a fixed number of runs.
#   check_suite.sh FUZZ_SOURCE_DIR TARGETS_TSV CTEST
set -eu
src=$1 manifest=$2 ctest=$3
status=0
for file in "$src"/*Fuzzer.cpp; do
  main=$(basename "$file")
  if ! cut -f7 "$manifest" | grep -qxF "$main"; then
    echo "$main has no bonerally_fuzz_target entry in tools/fuzz/CMakeLists.txt"
    status=1
  fi
done
tab=$(printf '\t')
while IFS=$tab read -r name exe dict seeds malloc dir main; do
  command=$("$ctest" -N -V -R "^fuzz_${name}\$" | grep "Test command:" || true)
  case "$command" in
    *"\"$exe\" \"-seed="[0-9]*"\" \"-runs="[1-9]*) ;;
    *) echo "fuzz_$name: no suite run with -seed= and -runs= (found: ${command:-nothing})"; status=1 ;;
  esac
  [ -x "$exe" ] || { echo "$name: the fuzzer $exe is not built"; status=1; }
  [ -s "$seeds" ] || { echo "$name: no seeds"; status=1; }
  [ -f "$dict" ] || { echo "$name: no dictionary $dict"; status=1; }
done < "$manifest"
[ "$status" -eq 0 ] && echo "$(wc -l < "$manifest") fuzz targets, each with its suite run"
exit "$status"
