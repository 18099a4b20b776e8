#!/bin/sh
# Compiles the host's Java classes and the driver, then runs the driver on a real JVM that
# loads libgrillvane.so from the build folder: once as a plain JVM (no GL context: the game
# draws offscreen and says so once), once with an EGL pbuffer context current, where the
# picture read back must be the headless runner's screenshot of the same screen, twice (without
# GL and with it) through surfaces of many sizes, each drawn or refused with one line, once with
# GL through surfaces of other shapes than the game's (the picture between bands, taps on the
# bands reaching nothing), once on a data folder a headless runner holds (no game started,
# the host told why), once with volumes kept in the preferences (heard by the host's player
# at launch), and once on a phone's surface at the densities a phone tells, which set how far
# from a button a touch is forgiven. Each JVM gets at most 120 s.
# Usage: jni_host_test.sh JAVAC JAVA SOURCE_DIR BUILD_DIR
set -eu
javac=$1 java=$2 src=$3 build=$4
work=$(mktemp -d -t gv-jni-XXXXXX)  # under TMPDIR
holder=""  # the headless runner that holds a data folder, while it runs
trap 'if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
"$javac" -d "$work/classes" \
    "$src/host/android/java/com/Corvellum/Grillvane/Grillvane.java" \
    "$src/host/android/java/com/Corvellum/Grillvane/GrillvaneRenderer.java" \
    "$src/host/android/java/com/Corvellum/Grillvane/GrillvaneSound.java" \
    "$src/tests/host/jni_driver/EglPbuffer.java" \
    "$src/tests/host/jni_driver/JniHostDriver.java"

# A sanitizer build of the library needs its runtimes loaded before anything else in the JVM.
# The JVM uses SIGSEGV itself (null checks, safepoints) and its threads defeat the leak
# checker, so in that configuration the JVM keeps its signals and leaks are not checked here
# (the runner tests check the same game code for leaks in their own processes).
lib="$build/libgrillvane.so"
runtimes=$(ldd "$lib" | awk '/lib(asan|ubsan)\.so/ { print $3 }' | tr '\n' ' ')
if [ -n "$runtimes" ]; then
    for runtime in $runtimes; do
        if [ ! -f "$runtime" ]; then
            echo "jni_host: $lib needs the sanitizer runtime $runtime, which is missing" >&2
            exit 1
        fi
    done
    echo "jni_host: sanitizer build, preloading $runtimes"
    export LD_PRELOAD="$runtimes${LD_PRELOAD:+ $LD_PRELOAD}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:handle_segv=0"
fi

# The software renderer's picture of the opening view, as the driver reaches it, at scales 1 and 2.
printf 'frames 5\ntap 400 240\nframes 90\nscreenshot %s\nscreenshot %s 2\n' "$work/opening.png" "$work/opening2.png" \
    >"$work/opening.gvs"
"$build/grillvane" --headless --data-dir "$work/reference" --res-dir "$build/res" --script "$work/opening.gvs" >/dev/null

run_driver() {  # data folder, then the driver's arguments
    data=$1
    shift
    mkdir -p "$data"
    timeout -k 5 120 "$java" -Djava.library.path="$build" \
        -Dgrillvane.dataDir="$data" -Dgrillvane.resDir="$build/res" -Dgrillvane.reference="$work/opening.png" \
        -Dgrillvane.reference2="$work/opening2.png" \
        -cp "$work/classes" JniHostDriver "$@" 2>"$data.log" || { cat "$data.log" >&2; return 1; }
    test -f "$data/User.db"
}

run_driver "$work/plain"
offscreen=$(grep -c "Renderer: software, offscreen" "$work/plain.log" || true)
if [ "$offscreen" != 1 ]; then
    echo "jni_host: a plain JVM should be told once that the game draws offscreen; told $offscreen times" >&2
    cat "$work/plain.log" >&2
    exit 1
fi
run_driver "$work/gl" gl
if grep -q "Renderer: software" "$work/gl.log"; then
    echo "jni_host: with a GL context current the game drew in software" >&2
    cat "$work/gl.log" >&2
    exit 1
fi

# Surfaces of other shapes than the game's, with GL: the game at the surface's own pixels
# between bands that go on from its backdrop, taps through the same letterbox.
run_driver "$work/letterbox" letterbox

# Volumes kept in the preferences reach the host's player at launch.
mkdir -p "$work/volumes"
printf '{"effectVolume": 0, "musicVolume": 40}\n' >"$work/volumes/preferences.json"
run_driver "$work/volumes" volumes

# The screen's density the phone tells sets the touch slop (a phone's surface, no GL).
run_driver "$work/density" density
if [ "$(grep -c "is no screen's density" "$work/density.log" || true)" != 1 ]; then
    echo "jni_host: density: a density that is none should be told once" >&2
    cat "$work/density.log" >&2
    exit 1
fi

# Surface sizes, with no GL context current and with one: each side from 1 to 16384 pixels is
# drawn and the rest refused with one line, the JVM living on (23000 x 23000 has crashed it
# inside SDL's software renderer; with GL, 100000 x 60000 took 4.9 GB and 2147483647 squared
# aborted it, the text rasterised at millions of times its size).
sizes="800x480:drawn 1x1:drawn 16384x480:drawn 480x16384:drawn 16385x480:refused 480x16385:refused
23000x23000:refused 65536x1:refused 100000x60000:refused 100000x100000:refused 2147483647x2147483647:refused
0x0:refused 0x480:refused -800x480:refused"
set --
for case in $sizes; do set -- "$@" "${case%%:*}"; done
for mode in sizes glsizes; do
    run_driver "$work/$mode" $mode "$@"
    for case in $sizes; do
        size=${case%%:*} verdict=${case##*:}
        width=${size%%x*} height=${size##*x}
        told=$(grep -c "Renderer: $width x $height is no size to draw" "$work/$mode.log" || true)
        want=0
        if [ "$verdict" = refused ]; then want=1; fi
        if [ "$told" != "$want" ]; then
            echo "jni_host: $mode: a surface of $size should be $verdict (told $told times that it is no size to draw)" >&2
            cat "$work/$mode.log" >&2
            exit 1
        fi
    done
    if grep -q "cannot make a target\|cannot create the software renderer\|does not draw" "$work/$mode.log"; then
        echo "jni_host: $mode: a size the renderer takes could not be drawn" >&2
        cat "$work/$mode.log" >&2
        exit 1
    fi
done
if grep -q "Renderer: software" "$work/glsizes.log"; then
    echo "jni_host: glsizes: with a GL context current the game drew in software" >&2
    exit 1
fi

# A data folder another copy of the game holds (a headless runner, fed on a pipe): no game
# starts, the Java side is told why, naming the runner's process, and nothing in the folder
# changes.
held="$work/held"
mkfifo "$work/holder-in"
"$build/grillvane" --headless --data-dir "$held" --res-dir "$build/res" <"$work/holder-in" >"$work/holder.out" \
    2>"$work/holder.log" &
holder=$!
exec 3>"$work/holder-in"
printf 'date 2026-03-10\nlaunch\ndump\n' >&3
tries=0
until [ -s "$work/holder.out" ]; do  # its dump line: it has launched and named itself
    tries=$((tries + 1))
    if [ $tries -gt 600 ] || ! kill -0 $holder 2>/dev/null; then
        echo "jni_host: the holding runner did not launch" >&2
        cat "$work/holder.log" >&2
        exit 1
    fi
    sleep 0.1
done
listing() { (cd "$held" && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
timeout -k 5 120 "$java" -Djava.library.path="$build" -Dgrillvane.dataDir="$held" -Dgrillvane.resDir="$build/res" \
    -Dgrillvane.holder=$holder -cp "$work/classes" JniHostDriver held 2>"$work/held.log" || { cat "$work/held.log" >&2; exit 1; }
if [ "$(listing)" != "$before" ]; then
    echo "jni_host: the refused game changed the data folder" >&2
    exit 1
fi
if ! grep -q "Game: not started: the books in $held are open in another copy of the game" "$work/held.log"; then
    echo "jni_host: the refused game did not say so in its log" >&2
    cat "$work/held.log" >&2
    exit 1
fi
printf 'quit\n' >&3
exec 3>&-
wait $holder
holder=""
