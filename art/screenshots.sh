#!/bin/sh
# The screenshots software centres show of the game (its AppStream entry names them): the
# opening view with its balance sheet, a busy floor, and the chart of the month's takings, each
# taken by the headless runner at scale 2 and framed at 1600 x 900 by the art generator.
#   art/screenshots.sh GRILLVANE GV_ART_GEN OUTDIR      (writes OUTDIR/opening.png, floor.png, chart.png)
# The same date and seeds give the same pictures every time.
set -eu
game=$1 art=$2 out=$3
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/gv-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# shoot NAME [autoplay seconds]: runs $work/NAME.gvs on the data folder $work/NAME.
shoot() {
    "$game" --headless --data-dir "$work/$1" --script "$work/$1.gvs" ${2:+--autoplay "$2"} >/dev/null 2>"$work/$1.log" ||
        { cat "$work/$1.log" >&2; exit 1; }
}

# A store a few weeks old: the bot's shifts on some earlier days and today.
for played in 2026-02-16:2 2026-02-19:3 2026-02-24:5 2026-02-27:8 2026-03-02:13 2026-03-04:4 2026-03-07:6 \
    2026-03-08:9 2026-03-09:11 2026-03-10:5; do
    printf 'date %s\nseed %s\n' "${played%:*}" "${played#*:}" >"$work/opening.gvs"
    shoot opening 400
done
cat >"$work/opening.gvs" <<GVS
date 2026-03-10 18:00:00
wait 1.5
screenshot $work/opening.png 2
GVS
shoot opening
cp -r "$work/opening" "$work/chart"

# The chart over the same store's opening view.
cat >"$work/chart.gvs" <<GVS
date 2026-03-10 18:00:00
wait 1.5
tap 200 300
frames 1
screenshot $work/chart.png 2
GVS
shoot chart

# A hard shift: customers waiting with their orders, a steak done and one cooking on the grill.
cat >"$work/floor.gvs" <<GVS
date 2026-03-10 12:00:00
seed 4
tap 400 240
wait 1.5
tap 690 360
frames 2
tap 400 277
frames 2
tap 400 101
wait 3
tap 265 162
wait 9
tap 143 53
tap 265 60
wait 3
screenshot $work/floor.png 2
GVS
shoot floor

for name in opening floor chart; do
    "$art" screenshot "$work/$name.png" "$out/$name.png"
done
