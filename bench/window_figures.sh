#!/usr/bin/env bash
# Window figures under Xvfb with SDL's software renderer: start to first frame, frames per
# second and CPU use of the game's busiest screen (a hard shift on the floor, customers
# walking in and waiting). Not a test: prints the figures for the README.
#   bench/window_figures.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
exe="$build/grillvane"
[ -x "$exe" ] || { echo "window_figures: no $exe (build first)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "window_figures: needs Xvfb and xdotool" >&2; exit 2; }

work=$(mktemp -d)
display=":$((RANDOM % 400 + 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "${game:-}" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

frames=2400  # 40 s at 60 fps
start_ns=$(date +%s%N)
"$exe" --data-dir "$work/data" --frames "$frames" 2>"$work/game.log" &
game=$!
for _ in $(seq 100); do grep -q "first frame drawn" "$work/game.log" 2>/dev/null && break; sleep 0.02; done
first_ns=$(date +%s%N)
echo "start to first frame: $(( (first_ns - start_ns) / 1000000 )) ms"

click() {  # design point -> window pixel (800 x 480 window, y down)
  xdotool mousemove --window "$window" --sync "$1" "$((480 - $2))" click 1
  sleep 0.7
}
window=""
for _ in $(seq 50); do window=$(xdotool search --name '^Grillvane$' 2>/dev/null | head -1) && [ -n "$window" ] && break; sleep 0.1; done
sleep 0.5
click 400 240   # the intro: any touch
sleep 1.2       # its 1 s transition
click 690 360   # opening view: start
click 400 277   # "Continuous Mode"
click 400 101   # "Hard"
sleep 5         # customers walk in
[ -n "${WINDOW_FIGURES_SHOT:-}" ] && import -window "$window" "$WINDOW_FIGURES_SHOT"

ticks=$(getconf CLK_TCK)
read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$game/stat")
t1=$(date +%s%N)
sleep 10
read -r u2 s2 < <(awk '{print $14, $15}' "/proc/$game/stat")
t2=$(date +%s%N)
cpu=$(awk -v d=$(( (u2 + s2) - (u1 + s1) )) -v hz="$ticks" -v ns=$(( t2 - t1 )) 'BEGIN { printf "%.1f", 100 * d / hz / (ns / 1e9) }')
echo "CPU on the floor (10 s): $cpu % of one core"
wait "$game" || true
end_ns=$(date +%s%N)
fps=$(awk -v f="$frames" -v ns=$(( end_ns - first_ns )) 'BEGIN { printf "%.1f", f / (ns / 1e9) }')
echo "frames per second over the run: $fps"
grep -q "RQGameViewLayer\|hamburg\|customer" "$work/game.log" || true
