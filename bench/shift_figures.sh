#!/usr/bin/env bash
# Whole-program figures: a 180 s time-limited shift played by the bot, headless (wall time and
# its ratio to the game time), peak memory during it, and start-up to the first frame.
#   bench/shift_figures.sh [BUILD_DIR]      (default: build)
# The data folder is on disk (/var/tmp) so every booking pays its real syncs; the same shift
# on /dev/shm shows what the game costs without them.
set -euo pipefail
build=${1:-build}
game="$build/grillvane"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 2; }
runs=5
script=$(mktemp /tmp/gvshift-XXXXXX.gvs)
trap 'rm -f "$script"' EXIT
printf 'date 2026-03-10\nseed 7\n' > "$script"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One shift: its wall ms, then the bot's own split of it (thinking, frames, touches, bookings).
shift_ms() {  # $1: parent folder of the data folder
  local data; data=$(mktemp -d "$1/gvshift-XXXXXX")
  local t0 t1
  t0=$(date +%s%N)
  GV_AUTOPLAY_PROFILE=1 "$game" --headless --data-dir "$data" --script "$script" --autoplay 185 --autoplay-mode 1 \
    --autoplay-type 2 >/dev/null 2>"$data.err"
  t1=$(date +%s%N)
  grep -q "1 shifts ended" "$data.err" || { echo "the shift did not end: $(tail -1 "$data.err")" >&2; exit 1; }
  local split; split=$(sed -n 's/^grillvane: autoplay time: thinking \([0-9.]*\) ms, frames \([0-9.]*\) ms, touches \([0-9.]*\) ms, bookings \([0-9.]*\) ms$/\1 \2 \3 \4/p' "$data.err")
  rm -rf "$data" "$data.err"
  echo "$(( (t1 - t0) / 1000000 )) ${split:-0 0 0 0}"
}

for place in /var/tmp /dev/shm; do
  runs_out=$(for i in $(seq $runs); do shift_ms "$place"; done)
  ms=$(cut -d' ' -f1 <<<"$runs_out" | median)
  awk -v ms="$ms" -v place="$place" 'BEGIN { printf "180 s shift (185 s run) by the bot, data on %s: %d ms wall, %.0fx real time\n", place, ms, 185000 / (ms > 0 ? ms : 1) }'
  echo "  of it (medians): the bot thinking $(cut -d' ' -f2 <<<"$runs_out" | median) ms, game frames $(cut -d' ' -f3 <<<"$runs_out" | median) ms," \
       "game answering touches $(cut -d' ' -f4 <<<"$runs_out" | median) ms, steps that booked $(cut -d' ' -f5 <<<"$runs_out" | median) ms;" \
       "the rest is start-up and the closing dump"
done

data=$(mktemp -d /var/tmp/gvshift-XXXXXX)
/usr/bin/time -f "%M" -o "$data.rss" "$game" --headless --data-dir "$data" --script "$script" --autoplay 185 \
  --autoplay-mode 1 --autoplay-type 2 >/dev/null 2>&1
echo "peak RSS during the shift: $(( $(cat "$data.rss") / 1024 )) MB"
rm -rf "$data" "$data.rss"

# Start-up to the first frame: launch runs the game's start-up and one frame, then quits.
printf 'date 2026-03-10\nlaunch\nquit\n' > "$script"
data=$(mktemp -d /var/tmp/gvshift-XXXXXX)
"$game" --headless --data-dir "$data" --script "$script" >/dev/null 2>&1  # first launch opens the store
ms=$(for i in $(seq $runs); do
  t0=$(date +%s%N); "$game" --headless --data-dir "$data" --script "$script" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
done | median)
echo "start-up to the first frame (whole process, headless): $ms ms"
rm -rf "$data"
