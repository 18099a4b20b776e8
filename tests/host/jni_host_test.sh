#!/bin/sh
# Compiles the host's Java classes and the driver, then runs the driver on a real JVM that
# loads libgrillvane.so from the build folder. The JVM gets at most 120 s.
# Usage: jni_host_test.sh JAVAC JAVA SOURCE_DIR BUILD_DIR
set -eu
javac=$1 java=$2 src=$3 build=$4
work=$(mktemp -d -t gv-jni-XXXXXX)  # under TMPDIR
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" \
    "$src/host/android/java/com/Corvellum/Grillvane/Grillvane.java" \
    "$src/host/android/java/com/Corvellum/Grillvane/GrillvaneRenderer.java" \
    "$src/tests/host/jni_driver/JniHostDriver.java"
mkdir -p "$work/data"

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

timeout -k 5 120 "$java" -Djava.library.path="$build" \
    -Dgrillvane.dataDir="$work/data" -Dgrillvane.resDir="$build/res" \
    -cp "$work/classes" JniHostDriver
test -f "$work/data/User.db"
