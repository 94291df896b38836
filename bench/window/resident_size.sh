#!/usr/bin/env bash
# Memory of a drawn run over time: the game driving Usa1 with the gas held (capped at its 60 frames
# a second) for SECONDS, in a real window under Xvfb or in a window of SDL's offscreen driver, and
# its resident size every STEP seconds. A drawn run must stay flat after its first seconds.
#   bench/window/resident_size.sh BUILD_DIR window|offscreen [SECONDS] [STEP]   e.g. build/release offscreen 600 60
set -euo pipefail
build=$(cd "${1:?usage: resident_size.sh BUILD_DIR window|offscreen [SECONDS] [STEP]}" && pwd)
mode=${2:?window or offscreen}
seconds=${3:-600}
step=${4:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '[{"at": 0.5, "press": "ui:GasPedal"}]' > "$work/gas.json"
export XDG_RUNTIME_DIR="$work" ALSOFT_DRIVERS=null
game=("$build/bonerally" --scene Usa1 --seconds "$seconds" --size 1280x720 --input "$work/gas.json" --data-dir "$work/data")
case "$mode" in
  window) xvfb-run -a -s "-screen 0 1280x720x24" "${game[@]}" > "$work/out.txt" 2>&1 & ;;
  offscreen) SDL_VIDEODRIVER=offscreen "${game[@]}" > "$work/out.txt" 2>&1 & ;;
  *) echo "window or offscreen, not $mode" >&2; exit 2 ;;
esac
runner=$!
start=$(date +%s)
# The game is the runner itself (offscreen) or its child under xvfb-run.
pid=""
while [ -z "$pid" ] && kill -0 "$runner" 2>/dev/null; do
  pid=$(pgrep -n -f "^$build/bonerally --scene Usa1" -P "$runner" 2>/dev/null || true)
  [ "$mode" = offscreen ] && pid=$runner
  [ -z "$pid" ] && sleep 0.2
done
printf "%8s %10s\n" seconds rss_mb
while kill -0 "$pid" 2>/dev/null; do
  sleep "$step"
  rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && printf "%8d %10s\n" $(( $(date +%s) - start )) "$rss"
done
wait "$runner" || { cat "$work/out.txt"; exit 1; }
