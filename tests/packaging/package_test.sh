#!/usr/bin/env bash
# package_test.sh SOURCE_DIR BUILD_DIR VERSION
# The package of the build: its size against the goal, its files and their validators, lintian,
# and the unpacked program playing Usa1 from an unrelated folder with a home of its own, saving
# its progress there and nothing beside itself; then pictures and sounds cut short in the unpacked
# copy, each refused with one line naming it while the game goes on.
set -euo pipefail
source_dir=$1 build=$2 version=$3
app_id=example.bonerally.BoneRally
goal_kib=$((30 * 1000 * 1000 / 1024))  # the installed game at most 30 MB

for tool in dpkg-deb cpack lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (tools/deps.sh installs it)"
    [ -n "${CI:-}" ] && exit 1 || exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bonerally-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

"$source_dir/tools/package.sh" --from "$build" --out "$work/package" >/dev/null
deb=$(ls "$work"/package/bonerally_"$version"_*.deb) || fail "no package bonerally_${version}_*.deb"

# The size goal, and what takes the room.
size=$(dpkg-deb -f "$deb" Installed-Size)
echo "Installed-Size: $size KiB (goal: at most $goal_kib KiB, 30 MB)"
root="$work/root"
dpkg -x "$deb" "$root"
data="$root/usr/share/games/bonerally"
for part in usr/games/bonerally usr/share/games/bonerally/assets/art usr/share/games/bonerally/assets/sounds \
            usr/share/games/bonerally/content; do
  echo "  $(du -sk --apparent-size "$root/$part" | cut -f1) KiB  /$part"
done
[ "$size" -le "$goal_kib" ] || fail "the installed game takes $size KiB, over the goal of $goal_kib KiB"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the games section"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the dependencies were not found (dpkg-shlibdeps)"

# The files a desktop and a store look for, and their validators.
for size in 16 22 24 32 48 64 128 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}x${size} icon"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
[ -s "$root/usr/share/man/man6/bonerally.6.gz" ] || fail "no manual page"
grep -q "^License: Expat" "$root/usr/share/doc/bonerally/copyright" || fail "the copyright file names no licence of ours"
grep -q "^License: OFL-1.1" "$root/usr/share/doc/bonerally/copyright" || fail "the copyright file names no font licence"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
grep -q "^Categories=.*Game;.*KidsGame;" "$root/usr/share/applications/$app_id.desktop" || fail "not among the children's games"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1 ||
  { cat "$work/appstream"; fail "the metainfo is not valid"; }
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo has no release $version"
# Every screenshot the metainfo names is one the game took of itself, kept with the packaging.
for shot in $(grep -o 'screenshots/[a-z-]*\.jpg' "$root/usr/share/metainfo/$app_id.metainfo.xml"); do
  [ -s "$source_dir/packaging/$shot" ] || fail "the metainfo names $shot, which packaging/ does not hold"
done
lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# The unpacked program, from an unrelated folder, with a home of its own.
home="$work/home" elsewhere="$work/elsewhere"
mkdir -p "$home" "$elsewhere"
program="$root/usr/games/bonerally"
find "$root" | sort >"$work/before"
[ "$("$program" --version)" = "bonerally $version" ] || fail "--version says $("$program" --version)"
"$program" --help | grep -q -- "--headless" || fail "--help shows no options"
echo '[{"at": 0.5, "press": "ui:GasPedal"}]' >"$work/gas.json"
(cd "$elsewhere" && env -u XDG_DATA_HOME HOME="$home" "$program" --headless --scene Usa1 --seconds 80 \
  --input "$work/gas.json" --report >"$work/report" 2>"$work/log") || { cat "$work/log"; fail "the unpacked game did not run"; }
tail -n 1 "$work/report" | grep -q '"state":"completed"' || { tail -n 1 "$work/report"; fail "Usa1 was not completed"; }
progress="$home/.local/share/BoneRally/BoneRally/UserData.dat"
[ -s "$progress" ] || fail "no progress under the home ($progress)"
"$program" progress dump "$progress" | grep -q "^Usa: 1," || fail "the progress does not show Usa1 passed"
find "$root" | sort >"$work/after"
diff "$work/before" "$work/after" || fail "the game wrote beside itself"
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started from"
echo "Usa1 played to its completed panel from $elsewhere; progress saved in $progress"

# A picture and a sound cut short: one line each, naming the file, and the game goes on.
backdrop="$data/assets/art/themes/Usa/backdrop.brtx"
clip="$data/assets/sounds/coin.clip"
truncate -s -100 "$backdrop" "$clip"
(cd "$elsewhere" && HOME="$home" "$program" --headless --scene Usa1 --seconds 3 --input "$work/gas.json" \
  --screenshot "$work/shot.png" --report >"$work/report" 2>"$work/log") || { cat "$work/log"; fail "the game stopped"; }
[ -s "$work/shot.png" ] || fail "no picture taken"
[ "$(grep -c "$backdrop" "$work/log")" = 1 ] || { cat "$work/log"; fail "the picture cut short is not one line naming it"; }
grep "$backdrop" "$work/log" | grep -q "cut short" || fail "the line does not say the picture is cut short"
echo "refused: $(grep "$backdrop" "$work/log")"
echo "package test passed"
