#!/usr/bin/env bash
# The game in a real window beside two others, in the same Xvfb screen (1280x720), each pinned to the
# same two cores (taskset -c CORES) and timed by the same preloaded swap hook (libswap_timer):
#  - the game: Usa1 at 1280x720, the gas held, no frame cap (--uncapped), silent;
#  - the peer: caveexpress (Debian's package, SDL2, Box2D and GL like the game) on its ice-01 map, as
#    a player starts it, windowed at 1280x720, its frame limit and vsync off, no sound, no network;
#  - the bare program (bare_window): SDL2 opens the same window with the same GL context and shows
#    one cleared frame, then cleared frames until the time is up;
#  - the same with one small picture drawn with one shader program (bare_window --draw): the least
#    any program that draws with shaders holds, the floor under the game's memory (on a software
#    GPU, the shader compiler and the code it loads).
# Each round runs the three one after the other, after a first round not counted (it fills the
# caches a player's machine has warm: Mesa's compiled shaders, the files read); the figures are the game's median frame against
# the peer's, the game's start to its first shown frame against the bare program's (the faster of
# two starts, one before the game and one after), and the game's
# peak resident memory above the bare program's. Printed per round, then the best with the range.
#   bench/window/against_peers.sh BUILD_DIR [ROUNDS] [SECONDS] [CORES]     e.g. build/release 4 10 0,1
set -euo pipefail
build=$(cd "${1:?usage: against_peers.sh BUILD_DIR [ROUNDS] [SECONDS] [CORES]}" && pwd)
rounds=${2:-4}
seconds=${3:-10}
cores=${4:-0,1}
peer=/usr/games/caveexpress

# What the benchmark needs of the machine, from Debian's packages (not the game's own dependencies).
need=()
[ -x "$peer" ] || need+=(caveexpress)
command -v xvfb-run > /dev/null || need+=(xvfb xauth)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}" > /dev/null
fi
for f in "$build/bonerally" "$build/bench/window/libswap_timer.so" "$build/bench/window/bare_window"; do
  [ -e "$f" ] || { echo "missing $f: build the release preset first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '[{"at": 0.5, "press": "ui:GasPedal"}]' > "$work/gas.json"

# One program in the shared screen: run NAME COMMAND...; its figures land in $work/NAME.{frames,time,out}.
cat > "$work/run.sh" << 'EOF'
#!/bin/sh
name=$1; shift
home="$WORK/home-$name"; mkdir -p "$home"   # kept from round to round, as a player's is
export HOME="$home" XDG_RUNTIME_DIR="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SWAP_TIMER_OUT="$WORK/$name.frames"
export SWAP_TIMER_T0=$(date +%s%N)
exec /usr/bin/time -v -o "$WORK/$name.time" taskset -c "$CORES" env LD_PRELOAD="$BUILD/bench/window/libswap_timer.so" "$@" \
  > "$WORK/$name.out" 2>&1
EOF
chmod +x "$work/run.sh"

cat > "$work/round.sh" << 'EOF'
#!/bin/sh
set -e
# The bare program before and after the game: its faster start counts (a shared machine's load
# comes and goes within seconds).
"$WORK/run.sh" bare "$BUILD/bench/window/bare_window" 1
mv "$WORK/bare.frames" "$WORK/bare0.frames"
"$WORK/run.sh" game "$BUILD/bonerally" --scene Usa1 --seconds "$RUN_SECONDS" --uncapped --size 1280x720 \
  --input "$WORK/gas.json" --data-dir "$WORK/data"
# The peer has no run length: the hook ends it after as many seconds of shown frames.
SWAP_TIMER_SECONDS="$RUN_SECONDS" "$WORK/run.sh" peer "$PEER" -set fullscreen false -set width 1280 -set height 720 \
  -set fpslimit 0 -set vsync false -set sound false -set network false -map ice-01
"$WORK/run.sh" bare "$BUILD/bench/window/bare_window" "$RUN_SECONDS"
"$WORK/run.sh" drawn "$BUILD/bench/window/bare_window" 1 --draw
EOF
chmod +x "$work/round.sh"

figure() { awk -v k="$2" '$1 == k {print $2}' "$work/$1.frames" 2> /dev/null; }
rss() { awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/$1.time"; }

results="$work/results.txt"
printf '%-6s %9s %9s %7s %10s %10s %7s %8s %8s %8s %8s\n' round game_ms peer_ms ratio game_first bare_first ratio game_MB bare_MB above drawn
for r in $(seq 0 "$rounds"); do
  rm -f "$work"/*.frames "$work"/*.time
  WORK="$work" BUILD="$build" PEER="$peer" CORES="$cores" RUN_SECONDS="$seconds" \
    xvfb-run -a -s "-screen 0 1280x720x24" "$work/round.sh" > "$work/round.out" 2>&1 || true
  g=$(figure game frame_ms_median); p=$(figure peer frame_ms_median)
  gf=$(figure game first_frame_ms); bf=$(figure bare first_frame_ms); bf0=$(figure bare0 first_frame_ms)
  [ -n "$bf0" ] && [ -n "$bf" ] && bf=$(awk -v a="$bf" -v b="$bf0" 'BEGIN {print (a < b ? a : b)}')
  gm=$(rss game); bm=$(rss bare); dm=$(rss drawn); [ -n "$dm" ] || dm=$bm
  if [ -z "$g" ] || [ -z "$p" ] || [ -z "$gf" ] || [ -z "$bf" ]; then
    echo "round $r failed:"; tail -5 "$work/round.out" "$work"/*.out; continue
  fi
  [ "$r" -gt 0 ] || { echo "0      (the caches filled; not counted)"; continue; }
  awk -v r="$r" -v g="$g" -v p="$p" -v gf="$gf" -v bf="$bf" -v gm="$gm" -v bm="$bm" -v dm="$dm" 'BEGIN {
    printf "%-6s %9.2f %9.2f %6.2fx %10.1f %10.1f %6.2fx %8.1f %8.1f %8.1f %8.1f\n", r, g, p, g / p, gf, bf, gf / bf, gm, bm, gm - bm, dm - bm
    print g / p, gf / bf, gm - bm, dm - bm >> "/dev/stderr" }' 2>> "$results"
done
[ -s "$results" ] || { echo "no round ran"; exit 1; }
awk 'function range(i,   lo, hi, k) { lo = hi = v[1, i]; for (k = 2; k <= n; ++k) { if (v[k, i] < lo) lo = v[k, i]; if (v[k, i] > hi) hi = v[k, i] }
       return sprintf(i >= 3 ? "%.1f MB (%.1f-%.1f)" : "%.2fx (%.2f-%.2f)", lo, lo, hi) }
     { ++n; v[n, 1] = $1; v[n, 2] = $2; v[n, 3] = $3; v[n, 4] = $4 }
     END {
       printf "\nbest of %d rounds (range)                           figure                 goal\n", n
       printf "drawn Usa1 frame against the peer (ice-01)          %-22s <= 0.75x\n", range(1)
       printf "start to the first shown frame against bare SDL+GL  %-22s <= 2x\n", range(2)
       printf "peak resident memory above bare SDL+GL              %-22s <= 30 MB\n", range(3)
       printf "  of which any drawing with a shader (--draw)       %-22s (the floor)\n", range(4)
     }' "$results"
