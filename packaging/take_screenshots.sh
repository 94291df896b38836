#!/usr/bin/env bash
# The pictures the store's description shows, taken by the game of itself (headless, offscreen):
#   packaging/take_screenshots.sh [BUILD_DIR]   writes packaging/screenshots/*.jpg (BUILD_DIR: build/release)
# The metainfo names them; the homepage serves them from /screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=packaging/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$work"
echo '[{"at": 0.5, "press": "ui:GasPedal"}]' >"$work/gas.json"
shot() {  # NAME SECONDS ARGS...
  local name=$1 seconds=$2
  shift 2
  "$build/bonerally" --headless --data-dir "$work/data-$name" --seed 1 --size 1280x720 --seconds "$seconds" \
    --screenshot "$work/$name.png" "$@" 2>/dev/null
  convert "$work/$name.png" -quality 85 "$out/$name.jpg"
  echo "$out/$name.jpg"
}
shot main-menu 2 --scene MainMenu
shot truck-picker 2 --scene CarSelect
shot level 9 --scene Usa1 --input "$work/gas.json"
shot weather "${WEATHER_SECONDS:-32}" --scene "${WEATHER_LEVEL:-Rainforest1}" --input "$work/gas.json"
