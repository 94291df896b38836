#!/usr/bin/env bash
# The game in a real window under Xvfb at 1280x720, pinned to two cores (taskset -c 0,1), driving
# Usa1 with the gas held and no frame-rate cap (--uncapped): frames timed by the preloaded swap hook
# (libswap_timer), peak memory by /usr/bin/time -v.
#   bench/window/window_frames.sh BUILD_DIR [SECONDS] [CORES]      e.g. build/release 10 0,1
set -euo pipefail
build=$(cd "${1:?usage: window_frames.sh BUILD_DIR [SECONDS] [CORES]}" && pwd)
seconds=${2:-10}
cores=${3:-0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '[{"at": 0.5, "press": "ui:GasPedal"}]' > "$work/gas.json"
export XDG_RUNTIME_DIR="$work" ALSOFT_DRIVERS=null SWAP_TIMER_OUT="$work/frames.txt"
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
  export SWAP_TIMER_T0=$(date +%s%N)
  exec /usr/bin/time -v -o "$0/time.txt" taskset -c "$1" env LD_PRELOAD="$2/bench/window/libswap_timer.so" \
    "$2/bonerally" --scene Usa1 --seconds "$3" --uncapped --size 1280x720 --input "$0/gas.json" --data-dir "$0/data"
' "$work" "$cores" "$build" "$seconds" > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
cat "$work/out.txt" | tail -3; cat "$work/frames.txt"
awk -F': ' '/Maximum resident set size/ {printf "peak_rss_mb %.1f\n", $2 / 1024}' "$work/time.txt"
