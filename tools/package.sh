#!/usr/bin/env bash
# Builds the game's Debian package, build/package/bonerally_<version>_<arch>.deb (install it with
# `apt install ./build/package/bonerally_*.deb`).
#   tools/package.sh                        from a release build made here (build/release)
#   tools/package.sh --from DIR [--out DIR] from a build folder made already (the suite uses build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
from="" out="$PWD/build/package"
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: tools/package.sh [--from BUILD_DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$from" ]; then
  tools/deps.sh
  cmake --preset release >/dev/null
  # The program and what is installed with it; the tests and tools are not needed.
  cmake --build --preset release -j"$(nproc)" --target bonerally installed_files
  from=build/release
fi
mkdir -p "$out"
# CPack installs the build into a staging folder below $out, strips the program, asks
# dpkg-shlibdeps for the libraries it needs and writes the package.
staging="$out/_CPack_Packages"
rm -rf "$staging"
cpack --config "$from/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$staging" "$out/cpack.log"
ls "$out"/bonerally_*.deb
