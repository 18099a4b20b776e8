#!/bin/sh
# Compiles the host's Java classes and the driver, then runs the driver on a real JVM that
# loads libgrillvane.so from the build folder: once as a plain JVM (no GL context: the game
# draws offscreen and says so once), once with an EGL pbuffer context current, where the
# picture read back must be the headless runner's screenshot of the same screen. Each JVM
# gets at most 120 s.
# Usage: jni_host_test.sh JAVAC JAVA SOURCE_DIR BUILD_DIR
set -eu
javac=$1 java=$2 src=$3 build=$4
work=$(mktemp -d -t gv-jni-XXXXXX)  # under TMPDIR
trap 'rm -rf "$work"' EXIT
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

# The software renderer's picture of the opening view, as the driver reaches it.
printf 'frames 5\ntap 400 240\nframes 90\nscreenshot %s\n' "$work/opening.png" >"$work/opening.gvs"
"$build/grillvane" --headless --data-dir "$work/reference" --res-dir "$build/res" --script "$work/opening.gvs" >/dev/null

run_driver() {  # data folder, then the driver's arguments
    data=$1
    shift
    mkdir -p "$data"
    timeout -k 5 120 "$java" -Djava.library.path="$build" \
        -Dgrillvane.dataDir="$data" -Dgrillvane.resDir="$build/res" -Dgrillvane.reference="$work/opening.png" \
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
