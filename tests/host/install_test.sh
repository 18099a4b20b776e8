#!/bin/sh
# The game as a desktop gets it. "stage": installed with cmake --install into a staging root
# (DESTDIR, prefix /usr, as a package build does) and into a prefix of its own (as /usr/local
# is); "deb": packed by cpack into a .deb and unpacked. Each time the program (in games/, as
# Debian lays out a game), the menu entry, the icons, the AppStream entry and the screenshots it
# names, the manual page and the copyright must be in their places and valid, and the installed
# program must play a shift, take a screenshot and open its window (under Xvfb, with its icon)
# from there alone: its resources, its modules and its icon found from where it is.
# Usage: install_test.sh stage CMAKE BUILD_DIR | deb CPACK BUILD_DIR
set -eu
mode=$1 tool=$2 build=$3
work=$(mktemp -d -t gv-install-XXXXXX)  # under TMPDIR
trap 'rm -rf "$work"' EXIT

fail() {
    echo "install: $*" >&2
    exit 1
}
need() {  # program, the package scripts/setup installs it from
    command -v "$1" >/dev/null 2>&1 || fail "$1 is missing: scripts/setup installs $2"
}

# Width and height from a PNG's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Everything under one installed prefix.
check_prefix() {
    prefix=$1
    program="$prefix/games/grillvane"
    for file in games/grillvane lib/games/grillvane/libgrillvane_window.so lib/games/grillvane/libgrillvane_offscreen.so \
        share/games/grillvane/res/pictures.json share/games/grillvane/res/RQOpeningViewBk.png \
        share/applications/grillvane.desktop share/metainfo/com.corvellum.grillvane.metainfo.xml \
        share/man/man6/grillvane.6.gz share/doc/grillvane/copyright; do
        test -f "$prefix/$file" || fail "$prefix/$file is not installed"
    done
    test -x "$program" || fail "$program is not executable"
    version=$("$program" --version) || fail "$program --version failed"
    case "$version" in
    "grillvane "[0-9]*.[0-9]*.[0-9]*) ;;
    *) fail "$program --version printed \"$version\"" ;;
    esac
    zcat "$prefix/share/man/man6/grillvane.6.gz" | grep -q '^\.TH GRILLVANE 6 ' || fail "no grillvane(6) manual page"
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        "$prefix/share/doc/grillvane/copyright" || fail "the copyright file is not machine-readable"
    for size in 16 32 48 64 128 192 256 512; do
        icon="$prefix/share/icons/hicolor/${size}x${size}/apps/grillvane.png"
        test -f "$icon" || fail "no $size px icon at $icon"
        got=$(png_size "$icon")
        test "$got" = "${size}x${size}" || fail "$icon is $got, not ${size}x${size}"
    done

    entry="$prefix/share/applications/grillvane.desktop"
    desktop-file-validate "$entry" || fail "$entry does not validate"
    grep -qx 'Exec=grillvane' "$entry" || fail "$entry does not start the installed program"
    grep -qx 'Icon=grillvane' "$entry" || fail "$entry does not name the installed icon"
    metainfo="$prefix/share/metainfo/com.corvellum.grillvane.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
        cat "$work/appstream.log" >&2
        fail "$metainfo does not validate"
    }
    grep -q '<launchable type="desktop-id">grillvane.desktop</launchable>' "$metainfo" ||
        fail "$metainfo does not launch the installed menu entry"
    shots=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
    test -n "$shots" || fail "$metainfo names no screenshot"
    for shot in $shots; do
        file="$prefix/share/games/grillvane/screenshots/$shot"
        test -f "$file" || fail "the screenshot $shot that $metainfo names is not installed"
        test "$(png_size "$file")" = 1600x900 || fail "$file is $(png_size "$file"), not 1600x900"
    done

    # Played from somewhere else, with nothing but the installed files.
    data="$work/data-$(basename "$prefix")"
    printf 'date 2026-03-10 09:30:00\nseed 7\nlaunch\ntap 400 240\nwait 2\nscreenshot %s\n' "$work/shot.png" >"$work/shot.gvs"
    (cd "$work" && "$program" --headless --data-dir "$data" --script "$work/shot.gvs" --autoplay 200 \
        --autoplay-mode 1 >"$work/dump" 2>"$work/play.log") || {
        cat "$work/play.log" >&2
        fail "the program installed in $prefix did not play a shift"
    }
    grep -q "not found" "$work/play.log" && { grep "not found" "$work/play.log" >&2; fail "resources missing in $prefix"; }
    shifts=$(sed -n 's/.*autoplay: \([0-9]*\) shifts ended.*/\1/p' "$work/play.log")
    test "${shifts:-0}" -ge 1 || { cat "$work/play.log" >&2; fail "no shift ended with the program in $prefix"; }
    test "$(png_size "$work/shot.png")" = 800x480 || fail "no screenshot from the program in $prefix"
    test -f "$data/User.db" || fail "no books written by the program in $prefix"
    rm -f "$work/shot.png"

    # The window's module, under a virtual X server where there is one.
    if command -v Xvfb >/dev/null 2>&1; then
        rm -f "$work/display"
        mkfifo "$work/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        xvfb=$!
        read -r display <"$work/display" || display=
        test -n "$display" || { kill "$xvfb" 2>/dev/null; fail "Xvfb did not start"; }
        shown=0
        (cd "$work" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy timeout -k 5 60 "$program" \
            --data-dir "$data" --renderer software --frames 30 >/dev/null 2>"$work/window.log") || shown=$?
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null || true
        test "$shown" = 0 && grep -q "Window: first frame drawn" "$work/window.log" ||
            { cat "$work/window.log" >&2; fail "the program installed in $prefix opened no window"; }
        if grep "Window: no icon" "$work/window.log" >&2; then fail "the window of the program installed in $prefix has no icon"; fi
    fi
}

need desktop-file-validate desktop-file-utils
need appstreamcli appstream

case "$mode" in
stage)
    DESTDIR="$work/root" "$tool" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install into a staging root failed"; }
    check_prefix "$work/root/usr"
    "$tool" --install "$build" --prefix "$work/local" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install into a prefix failed"; }
    check_prefix "$work/local"
    ;;
deb)
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    "$tool" --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
    set -- "$work"/pkg/*.deb
    test $# -eq 1 && test -f "$1" || fail "cpack made no single .deb: $*"
    deb=$1
    test "$(dpkg-deb -f "$deb" Package)" = grillvane || fail "the package is not called grillvane"
    packaged=$(dpkg-deb -f "$deb" Version)
    depends=$(dpkg-deb -f "$deb" Depends)
    # The program's libraries, both modules' (window, sound, GL) and the faces the text is drawn with.
    for package in libsqlite3-0 libpng16-16 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libegl1 libgles2 libstdc++6 \
        fonts-liberation2; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "Depends does not name $package: $depends"
    done
    dpkg-deb -x "$deb" "$work/unpacked"
    check_prefix "$work/unpacked/usr"
    test "$version" = "grillvane $packaged" || fail "the program says \"$version\", the package is $packaged"
    test -f "$work/unpacked/usr/share/doc/grillvane/changelog.gz" || fail "the package has no changelog"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install: $mode: every file in its place, valid, and a shift played from it"
