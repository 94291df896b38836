#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly) into build/web/, the page a static server serves
# as it is (tools/play.sh --web serves it). Everything comes from Debian's packages: emscripten,
# and SDL2, Box2D and Zstandard built for WebAssembly from their Debian source packages (kept, with
# their builds, in build/web-libraries/, so a second run only builds what changed). The pictures and
# sounds come from a desktop build of this tree, made first:
#
#   tools/web.sh [--host PRESET]     PRESET: the desktop build whose assets the page takes
#                                    (release by default; the suite passes ci)
set -euo pipefail
cd "$(dirname "$0")/.."
host=release
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs a preset}; shift 2 ;;
    *) echo "usage: tools/web.sh [--host PRESET]" >&2; exit 2 ;;
  esac
done

tools/deps.sh web
jobs=$(nproc)
root=$PWD
libraries=$root/build/web-libraries
# emcc's JavaScript optimiser finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The Debian source packages of the libraries: their deb-src entries are added for the suites the
# machine already uses, once.
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
fetch_sources() {
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then
    local list=/etc/apt/sources.list.d/bonerally-deb-src.sources entries
    entries=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] && [ "$f" != "$list" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           { t = $0; sub(/^.*Types:/, "", t); sub(/\n.*$/, "", t) }
           t ~ /(^| )deb( |$)/ && t !~ /deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$entries"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$entries.list"
      [ -s "$entries.list" ] && "${sudo_cmd[@]}" cp "$entries.list" /etc/apt/sources.list.d/bonerally-deb-src.list
    fi
    [ -s "$entries" ] && "${sudo_cmd[@]}" cp "$entries" "$list"
    rm -f "$entries" "$entries.list"
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  # The newest version whose files the mirror serves (a suite's updates may list a source it lacks).
  local package version
  for package in libsdl2 box2d libzstd; do
    find "$libraries/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | grep -q . && continue
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV); do
      (cd "$libraries/src" && apt-get source -qq "$package=$version" >/dev/null 2>&1) && break
    done
  done
}

# One library: unpacked from its source package (PACKAGE[/the folder of its CMake build]) and built
# with emscripten's CMake, once.
build_library() {
  local name=$1 package=${2%%/*} inside=${2#*/}
  shift 2
  [ "$inside" = "$package" ] && inside=
  local stamp=$libraries/$name.built
  [ -f "$stamp" ] && return 0
  local source
  source=$(find "$libraries/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | sort | tail -1)
  [ -n "$source" ] || { fetch_sources; source=$(find "$libraries/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | sort | tail -1); }
  [ -n "$source" ] || { echo "web.sh: the $package source package did not unpack" >&2; exit 1; }
  source=$source${inside:+/$inside}
  echo "Building $name for WebAssembly from ${source#"$libraries/src/"}"
  emcmake cmake -S "$source" -B "$libraries/$name-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$libraries/prefix" "$@" >"$libraries/$name.log" 2>&1
  cmake --build "$libraries/$name-build" -j"$jobs" >>"$libraries/$name.log" 2>&1 &&
    cmake --install "$libraries/$name-build" >>"$libraries/$name.log" 2>&1 ||
    { tail -30 "$libraries/$name.log" >&2; exit 1; }
  touch "$stamp"
}
mkdir -p "$libraries/src"
# SDL's own Emscripten back end: video on a canvas with WebGL, input from the page's events; no
# threads, and no sound of its own (the game's goes through OpenAL).
build_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_AUDIO=OFF
build_library box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# The pictures' decoder (its CMake build is in build/cmake); the program links only what it calls.
build_library zstd libzstd/build/cmake -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
  -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF

# The desktop build whose pictures and sounds the page takes (the web build brings them up to date).
cmake --preset "$host" >/dev/null

emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release \
  -DBONERALLY_WEB_LIBRARIES="$libraries/prefix" -DBONERALLY_HOST_BUILD="$root/build/$host" \
  -DBONERALLY_WEB_SITE="$root/build/web" >/dev/null
cmake --build build/wasm -j"$jobs"
echo "The page is in build/web/"
