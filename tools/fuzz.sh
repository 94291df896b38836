#!/usr/bin/env bash
# Fuzzes every fuzz target (or the ones named) for SECONDS each, each on one core at the lowest
# priority, JOBS targets at a time (one after the other by default), from its seeds and dictionary
# and a corpus kept in the build folder (build/ci/tools/fuzz/NAME/corpus), so later runs go on
# where earlier ones stopped. Prints, per target, the inputs tried and the findings: each distinct
# input that crashed, hung, ran out of memory or broke a check is one finding, kept in
# build/ci/tools/fuzz/NAME/artifacts/. After a finding the target is started again until its time
# is used.
#
#   tools/fuzz.sh [-j JOBS] [SECONDS] [TARGET...]   SECONDS defaults to 60; targets: see targets.tsv
#
# Exit status 1 when there was a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: tools/fuzz.sh [-j JOBS] [SECONDS] [TARGET...]" >&2; exit 2; }
jobs=1
if [ "${1:-}" = "-j" ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
  jobs=$2
  shift 2
fi
seconds=${1:-60}
shift || true
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

tools/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j2 --target fuzzers >/dev/null
manifest=build/ci/tools/fuzz/targets.tsv

wanted() {
  [ $# -eq 1 ] && return 0
  local name=$1 t
  shift
  for t in "$@"; do [ "$t" = "$name" ] && return 0; done
  return 1
}

# Fuzzes one target for its time; writes its line (and the findings' count) to $out.
fuzz_target() {
  local name=$1 exe=$2 dict=$3 seeds=$4 malloc=$5 dir=$6 out=$7
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local before after executions=0 start left run_start status runs log findings elapsed
  before=$(ls "$dir/artifacts" | sort)
  start=$(date +%s)
  log=$(mktemp)
  while true; do
    left=$((seconds - ($(date +%s) - start)))
    [ "$left" -gt 0 ] || break
    run_start=$(date +%s)
    status=0
    nice -n 19 "$exe" -max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="$malloc" \
      -dict="$dict" -seed_inputs=@"$seeds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
      "$dir/corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    executions=$((executions + ${runs:-0}))
    [ "$status" -eq 0 ] && break
    grep -E "^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" "$log" | sed "s/^/  $name: /" >&2 || true
    # A target that fails again at once fails on its corpus or seeds: starting it again finds nothing new.
    [ $(($(date +%s) - run_start)) -ge 2 ] || break
  done
  rm -f "$log"
  after=$(ls "$dir/artifacts" | sort)
  findings=$(comm -13 <(echo "$before") <(echo "$after") | grep -c . || true)
  elapsed=$(($(date +%s) - start))
  printf '%-16s %14d %10d %9d %8d\n' "$name" "$executions" $((executions / (elapsed > 0 ? elapsed : 1))) \
    "$findings" "$(ls "$dir/corpus" | wc -l)" >"$out"
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
names=()
while IFS=$'\t' read -r name exe dict seeds malloc dir main; do
  wanted "$name" "$@" || continue
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_target "$name" "$exe" "$dict" "$seeds" "$malloc" "$dir" "$results/$name" &
done < "$manifest"
wait

printf '%-16s %14s %10s %9s %8s\n' target executions exec/s findings corpus
total_findings=0
for name in "${names[@]}"; do
  cat "$results/$name"
  total_findings=$((total_findings + $(awk '{print $4}' "$results/$name")))
done
[ "$total_findings" -eq 0 ]
