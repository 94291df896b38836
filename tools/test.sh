#!/usr/bin/env bash
# Builds everything with warnings as errors, the browser version too, and runs every test (the
# browser's in Debian's chromium, driven by playwright-core from npm, installed in tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh web
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
tools/web.sh --host ci
# playwright-core as tests/web/package.json names it, installed once.
wanted=$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' tests/web/package.json)
installed=tests/web/node_modules/playwright-core/package.json
have=$( [ -f "$installed" ] && sed -n 's/^ *"version": "\(.*\)".*/\1/p' "$installed" | head -1 || true)
[ "$have" = "$wanted" ] || (cd tests/web && npm install --no-audit --no-fund --loglevel=error)
ctest --preset ci
