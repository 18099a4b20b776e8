# Sourced by the window benchmarks: a virtual X server of 2600 x 1600 for the game's window,
# DISPLAY set to it and the dummy sound driver; `work` a folder of the run's own; the game
# whose process id is in `game` and the server are stopped, and the folder removed, at exit.
#   . bench/virtual_screen.sh NAME        (NAME: the benchmark's, for its messages)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "$1: needs Xvfb and xdotool" >&2; exit 2; }
work=$(mktemp -d -t "gv-$1-XXXXXX")
Xvfb -displayfd 3 -screen 0 2600x1600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
