#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game.
#   tools/play.sh --web [PORT]   builds the browser version (tools/web.sh) and serves it on
#                                http://127.0.0.1:8080/ (or PORT) until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  tools/web.sh
  exec node tools/web/serve.mjs build/web "${2:-8080}"
fi
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target bonerally
exec build/release/bonerally "$@"
