#!/usr/bin/env bash
# Window figures under Xvfb: start to first frame, frames per second and CPU use of the game in
# a real window at 800 x 480, 1600 x 960 and 2400 x 1440 (drawn at the window's pixels, from the
# art of scale 1, 2 and 3), idle (the opening view, where nothing moves), busy (a hard shift on
# the floor, customers walking in and waiting) and cooking (the same with steaks and a sausage
# on the grill). Not a test: prints the figures for the README.
#   bench/window_figures.sh [BUILD_DIR] [extra grillvane flags...]
set -euo pipefail
build=${1:-build}
shift || true
exe="$build/grillvane"
[ -x "$exe" ] || { echo "window_figures: no $exe (build first)" >&2; exit 2; }
# shellcheck source=bench/virtual_screen.sh
. "$(dirname "$0")/virtual_screen.sh" window_figures
export GV_WINDOW_STATS=1
ticks=$(getconf CLK_TCK)

# cpu_of PID SECONDS: the process's CPU use over that time, in % of one core.
cpu_of() {
  local u1 s1 u2 s2 t1 t2
  read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$1/stat"); t1=$(date +%s%N)
  sleep "$2"
  read -r u2 s2 < <(awk '{print $14, $15}' "/proc/$1/stat"); t2=$(date +%s%N)
  awk -v d=$(( (u2 + s2) - (u1 + s1) )) -v hz="$ticks" -v ns=$(( t2 - t1 )) 'BEGIN { printf "%.1f", 100 * d / hz / (ns / 1e9) }'
}

# run_case W H idle|busy|cooking
run_case() {
  local w=$1 h=$2 what=$3 log="$work/game-$1-$3.log" window=""
  rm -rf "$work/data"
  local start_ns first_ns
  start_ns=$(date +%s%N)
  "$exe" --data-dir "$work/data" --width "$w" --height "$h" "${extra[@]}" >/dev/null 2>"$log" &
  game=$!
  for _ in $(seq 200); do grep -q "first frame drawn" "$log" 2>/dev/null && break; sleep 0.01; done
  first_ns=$(date +%s%N)
  for _ in $(seq 50); do window=$(xdotool search --name '^Grillvane$' 2>/dev/null | head -1) && [ -n "$window" ] && break; sleep 0.1; done
  # The window is a whole multiple of 800 x 480 here: design point -> window pixel, y down.
  local scale=$(( w / 800 ))
  click() { xdotool mousemove --window "$window" --sync "$(( $1 * scale ))" "$(( (480 - $2) * scale ))" click 1; sleep 0.7; }
  sleep 0.5
  click 400 240   # the intro: any touch
  sleep 1.2       # its 1 s transition
  if [ "$what" != idle ]; then
    click 690 360   # opening view: start
    click 400 277   # "Continuous Mode"
    click 400 101   # "Hard"
    sleep 5         # customers walk in
    if [ "$what" = cooking ]; then
      click 265 162   # a steak onto the grill
      click 143 53    # a sausage
      click 265 60    # a second steak
    fi
  else
    sleep 8         # the measurement below then covers only the still opening view
  fi
  [ -n "${WINDOW_FIGURES_SHOTS:-}" ] && import -window "$window" "$WINDOW_FIGURES_SHOTS/window-$w-$what.png"
  local cpu
  cpu=$(cpu_of "$game" 10)
  kill -TERM "$game"  # SDL turns it into a window close
  wait "$game" || true
  game=""
  # The last stretch of 600 frames (10 s), which lies within the CPU measurement.
  local rate
  rate=$(sed -n 's/^Window: 600 frames in .* s (\(.*\) a second), \([0-9]*\) looked at, \([0-9]*\) drawn (\(.*\) a second)/\1 frames a second run, \2 of 600 looked at, \4 a second drawn/p' "$log" | tail -1)
  printf "%4d x %-4d %-4s  CPU %5.1f %% of one core, %s (first frame %d ms)\n" "$w" "$h" "$what" "$cpu" "$rate" \
         $(( (first_ns - start_ns) / 1000000 ))
}

extra=("$@")
for size in "800 480" "1600 960" "2400 1440"; do
  for what in idle busy cooking; do
    # shellcheck disable=SC2086
    run_case $size "$what"
  done
done
