#!/bin/sh
# Compiles the host's Java classes and the driver, then runs the driver on a real JVM that
# loads libgrillvane.so from the build folder. The JVM gets at most 120 s.
# Usage: jni_host_test.sh JAVAC JAVA SOURCE_DIR BUILD_DIR
set -eu
javac=$1 java=$2 src=$3 build=$4
work=$(mktemp -d /tmp/gv-jni-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" \
    "$src/host/android/java/com/Corvellum/Grillvane/Grillvane.java" \
    "$src/host/android/java/com/Corvellum/Grillvane/GrillvaneRenderer.java" \
    "$src/tests/host/jni_driver/JniHostDriver.java"
mkdir -p "$work/data"
timeout -k 5 120 "$java" -Djava.library.path="$build" \
    -Dgrillvane.dataDir="$work/data" -Dgrillvane.resDir="$build/res" \
    -cp "$work/classes" JniHostDriver
test -f "$work/data/User.db"
