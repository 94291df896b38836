#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when one is missing.
# `tools/deps.sh web` adds what the browser build and its tests need (emscripten, the source
# packages' tools, chromium, npm where there is none).
# apt-get needs root: run as root or with sudo available.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev dpkg-dev
  libsdl2-dev libbox2d-dev libopenal-dev nlohmann-json3-dev libstb-dev libepoxy-dev libzstd-dev libvorbis-dev
  libegl-mesa0 libgl1-mesa-dri libgles2
  librsvg2-bin fonts-sil-andika
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox
  lintian desktop-file-utils appstream
  mono-mcs mono-runtime libmono-corlib4.5-cil
)
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten dpkg-dev chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
