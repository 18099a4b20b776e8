#!/usr/bin/env bash
# Whole-program figures: a 180 s time-limited shift played by the bot, headless (wall time and
# its ratio to the game time), peak memory during it, and start-up to the first frame.
#   bench/shift_figures.sh [BUILD_DIR] [--vs OLD] [--runs N] [--busy]
# BUILD_DIR (default: build) holds the program measured. --vs OLD measures an older build beside
# it, shift for shift in turn (new, old, new, old, ...), and prints the ratio pair by pair: OLD is
# either a built program (a path to its `grillvane`, its res/ beside it) or a commit, which is
# built (the program and its pictures, release with debug info) in a temporary folder of its own
# and removed at the end. --runs N: shifts of each (default 5). --busy keeps two spinning
# processes running throughout, so that under `taskset -c 0,1` both cores are busy.
# The data folder is on disk (/var/tmp) so every booking pays its real syncs; the same shift
# on /dev/shm shows what the game costs without them.
set -euo pipefail
build=build old="" runs=5 busy=0
while [ $# -gt 0 ]; do
  case $1 in
    --vs) old=${2:?--vs needs a program or a commit}; shift 2 ;;
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --busy) busy=1; shift ;;
    -*) echo "shift_figures: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
game="$build/grillvane"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/gvshift-XXXXXX")
spinners=()
cleanup() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
script="$work/shift.gvs"
printf 'date 2026-03-10\nseed 7\n' > "$script"

# The older build: a program as given, or a commit built here.
old_game=""
if [ -n "$old" ]; then
  if [ -f "$old" ] && [ -x "$old" ]; then
    old_game=$old
  else
    repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
    commit=$(git -C "$repo" rev-parse --verify --quiet "$old^{commit}") ||
      { echo "shift_figures: $old is neither a program nor a commit" >&2; exit 2; }
    echo "building ${commit:0:7} in $work/old (the program and its pictures) ..."
    mkdir -p "$work/old/src"
    git -C "$repo" archive "$commit" | tar -x -C "$work/old/src"
    { cmake -S "$work/old/src" -B "$work/old/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGV_BUILD_BENCH=OFF &&
      cmake --build "$work/old/build" -j4 --target grillvane_app gv_art; } >"$work/old/build.log" 2>&1 ||
      { tail -20 "$work/old/build.log" >&2; echo "shift_figures: ${commit:0:7} did not build" >&2; exit 1; }
    old_game="$work/old/build/grillvane"
  fi
fi

if [ "$busy" = 1 ]; then
  for _ in 1 2; do (while :; do :; done) & spinners+=($!); done
  echo "two spinning processes beside every run (pids ${spinners[*]})"
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
largest() { sort -n | tail -1; }

# One shift by the program $1, data in a new folder under $2: its wall ms, then the bot's own
# split of it (thinking, frames, touches, bookings; then settling and checking the books, the
# closing dump: 0 from a build that does not say).
shift_ms() {
  local data; data=$(mktemp -d "$2/gvshift-XXXXXX")
  local t0 t1
  # The shell's own clock, in microseconds: a `date` process on either side of the run would
  # add its own start and end (about 1.4 ms here) to every figure.
  t0=${EPOCHREALTIME/[.,]/}
  GV_AUTOPLAY_PROFILE=1 "$1" --headless --data-dir "$data" --script "$script" --autoplay 185 --autoplay-mode 1 \
    --autoplay-type 2 >/dev/null 2>"$data.err"
  t1=${EPOCHREALTIME/[.,]/}
  grep -q "1 shifts ended" "$data.err" || { echo "the shift did not end: $(tail -1 "$data.err")" >&2; exit 1; }
  local split after
  split=$(sed -n 's/^grillvane: autoplay time: thinking \([0-9.]*\) ms, frames \([0-9.]*\) ms, touches \([0-9.]*\) ms, bookings \([0-9.]*\) ms$/\1 \2 \3 \4/p' "$data.err")
  after=$(sed -n 's/^grillvane: autoplay time after play: settling and checking the books \([0-9.]*\) ms, closing dump \([0-9.]*\) ms$/\1 \2/p' "$data.err")
  rm -rf "$data" "$data.err"
  echo "$(awk -v us=$(( t1 - t0 )) 'BEGIN { printf "%.1f", us / 1e3 }') ${split:-0 0 0 0} ${after:-0 0}"
}

# The line of one build's shifts, $1 its name, $2 where the data was, on stdin shift_ms's lines.
report() {
  local out; out=$(cat)
  local ms worst; ms=$(cut -d' ' -f1 <<<"$out" | median); worst=$(cut -d' ' -f1 <<<"$out" | largest)
  awk -v name="$1" -v ms="$ms" -v worst="$worst" -v place="$2" -v n="$runs" 'BEGIN {
    printf "%s180 s shift (185 s run) by the bot, data on %s: %.1f ms wall, %.0fx real time (median of %d; the slowest %.1f ms, %.0fx)\n",
      name, place, ms, 185000 / (ms > 0 ? ms : 1), n, worst, 185000 / (worst > 0 ? worst : 1) }'
  local after=""
  [ "$(cut -d' ' -f7 <<<"$out" | largest)" = 0 ] ||  # an older build may not time them
    after=" settling and checking the books $(cut -d' ' -f6 <<<"$out" | median) ms, the closing dump $(cut -d' ' -f7 <<<"$out" | median) ms;"
  echo "  of it (medians): the bot thinking $(cut -d' ' -f2 <<<"$out" | median) ms, game frames $(cut -d' ' -f3 <<<"$out" | median) ms," \
       "game answering touches $(cut -d' ' -f4 <<<"$out" | median) ms, steps that booked $(cut -d' ' -f5 <<<"$out" | median) ms;$after" \
       "the rest is the process's start (the game's start-up in it) and its end"
}

for place in /var/tmp /dev/shm; do
  : > "$work/new.runs"; : > "$work/old.runs"
  for _ in $(seq "$runs"); do
    shift_ms "$game" "$place" >> "$work/new.runs"
    [ -z "$old_game" ] || shift_ms "$old_game" "$place" >> "$work/old.runs"
  done
  report "" "$place" < "$work/new.runs"
  [ -z "$old_game" ] && continue
  report "  the older build: " "$place" < "$work/old.runs"
  ratio=$(paste -d' ' <(cut -d' ' -f1 "$work/new.runs") <(cut -d' ' -f1 "$work/old.runs") |
          awk '{ printf "%.3f\n", $1 / ($2 > 0 ? $2 : 1) }' | median)
  echo "  this build's shift takes ${ratio} of the older one's time (median of the $runs pairs' ratios)"
done

peak_mb() {
  local data; data=$(mktemp -d /var/tmp/gvshift-XXXXXX)
  /usr/bin/time -f "%M" -o "$data.rss" "$1" --headless --data-dir "$data" --script "$script" --autoplay 185 \
    --autoplay-mode 1 --autoplay-type 2 >/dev/null 2>&1
  echo $(( $(cat "$data.rss") / 1024 ))
  rm -rf "$data" "$data.rss"
}
echo "peak RSS during the shift: $(peak_mb "$game") MB${old_game:+ (the older build: $(peak_mb "$old_game") MB)}"

# Start-up to the first frame: launch runs the game's start-up and one frame, then quits.
startup_ms() {
  local launch="$work/launch.gvs"
  printf 'date 2026-03-10\nlaunch\nquit\n' > "$launch"
  local data; data=$(mktemp -d /var/tmp/gvshift-XXXXXX)
  "$1" --headless --data-dir "$data" --script "$launch" >/dev/null 2>&1  # first launch opens the store
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=${EPOCHREALTIME/[.,]/}; "$1" --headless --data-dir "$data" --script "$launch" >/dev/null 2>&1; t1=${EPOCHREALTIME/[.,]/}
    echo $(( (t1 - t0) / 1000 ))
  done | median
  rm -rf "$data"
}
echo "start-up to the first frame (whole process, headless): $(startup_ms "$game") ms${old_game:+ (the older build: $(startup_ms "$old_game") ms)}"
