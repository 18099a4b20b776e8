#!/usr/bin/env bash
# Memory figures: the peak resident memory (VmHWM) of the game in a real window under Xvfb,
# from its start until a hard shift on the floor has run a while (reached by clicks, as a
# player does), at 800 x 480 and 2400 x 1440; the median of RUNS runs, and beside it the same
# of an older build when one is named. Not a test: prints the figures for the README.
#   bench/memory_figures.sh [BUILD_DIR] [OLD_BUILD_DIR] [RUNS] [extra grillvane flags...]
set -euo pipefail
build=${1:-build}
old=${2:-}
runs=${3:-3}
shift $(( $# < 3 ? $# : 3 )) || true
extra=("$@")
for b in "$build" ${old:+"$old"}; do
  [ -x "$b/grillvane" ] || { echo "memory_figures: no $b/grillvane (build first)" >&2; exit 2; }
done
# shellcheck source=bench/virtual_screen.sh
. "$(dirname "$0")/virtual_screen.sh" memory_figures

# peak_of EXE W H: the peak resident memory in MiB, from the start to 8 s into a hard shift.
peak_of() {
  local exe=$1 w=$2 h=$3 window="" peak
  rm -rf "$work/data"
  "$exe" --data-dir "$work/data" --width "$w" --height "$h" "${extra[@]}" >/dev/null 2>"$work/game.log" &
  game=$!
  for _ in $(seq 50); do window=$(xdotool search --name '^Grillvane$' 2>/dev/null | head -1) && [ -n "$window" ] && break; sleep 0.1; done
  local scale=$(( w / 800 ))
  click() { xdotool mousemove --window "$window" --sync "$(( $1 * scale ))" "$(( (480 - $2) * scale ))" click 1; sleep 0.7; }
  sleep 0.5
  click 400 240   # the intro: any touch
  sleep 1.2       # its 1 s transition
  click 690 360   # opening view: start
  click 400 277   # "Continuous Mode"
  click 400 101   # "Hard"
  click 265 162   # a steak onto the grill
  click 143 53    # a sausage
  sleep 8         # customers walk in
  peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$game/status")
  kill -TERM "$game"
  wait "$game" || true
  game=""
  echo "$peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

figures() {
  local exe=$1 w=$2 h=$3 all=() i
  for i in $(seq "$runs"); do all+=("$(peak_of "$exe" "$w" "$h")"); done
  printf "%s MiB (runs: %s)" "$(printf "%s\n" "${all[@]}" | median)" "${all[*]}"
}

for size in "800 480" "2400 1440"; do
  # shellcheck disable=SC2086
  set -- $size
  line=$(printf "%4d x %-4d on the floor: peak %s" "$1" "$2" "$(figures "$build/grillvane" "$1" "$2")")
  [ -n "$old" ] && line="$line; older build: $(figures "$old/grillvane" "$1" "$2")"
  echo "$line"
done
