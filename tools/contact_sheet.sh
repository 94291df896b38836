#!/usr/bin/env bash
# Writes one PNG with a picture of the start and of the middle of every level, each world a row:
#   tools/contact_sheet.sh sheet.png [--levels Desert1,Desert2] [--pictures FOLDER]
# (--pictures keeps every picture at full size there too)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target contact_sheet
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
output="$1"
shift
case "$output" in /*) ;; *) output="$OLDPWD/$output" ;; esac
SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="$runtime" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  build/release/tools/contact_sheet/contact_sheet "$output" "$@"
