#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target bonerally
if [ $# -eq 0 ]; then
  set -- --headless --scene Sandbox --seconds 5 --report
fi
exec build/release/bonerally "$@"
