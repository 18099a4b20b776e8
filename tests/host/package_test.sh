#!/bin/sh
# The package as Debian's and AppStream's tools judge it, and the tree scripts/play builds as an
# install finds it.
#   lintian CPACK BUILD_DIR       lintian finds nothing to say of the .deb made with a contact
#                                 (as -DGV_MAINTAINER="Name <address>" makes it), and of the
#                                 default's only that its contact is unset
#   appstream BUILD_DIR           appstream-util validates the AppStream entry, its screenshots
#                                 fetched (served from the build's screenshots/) and measured
#   play-tree SOURCE_DIR BUILD_DIR  every file the install rules name is made by the targets
#                                 scripts/play builds, so its tree installs
# Exits 77 (skipped) where the tool it judges by is not installed; scripts/setup installs it.
set -eu
mode=$1
work=$(mktemp -d -t gv-package-XXXXXX)  # under TMPDIR
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "package: $*" >&2
    exit 1
}
skip_without() {  # program, the package scripts/setup installs it from
    command -v "$1" >/dev/null 2>&1 || { echo "package: $1 is not installed (scripts/setup installs $2): skipped"; exit 77; }
}

# pack CPACK BUILD_DIR FOLDER [cpack flags...]: the single .deb cpack makes into FOLDER.
pack() {
    tool=$1 build=$2 into=$3
    shift 3
    "$tool" --config "$build/CPackConfig.cmake" -G DEB -B "$into" "$@" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
    set -- "$into"/*.deb
    test $# -eq 1 && test -f "$1" || fail "cpack made no single .deb in $into: $*"
    deb=$1
}

# What lintian says of a package that is an error or a warning, one tag a line.
judged() {
    lintian "$1" 2>"$work/lintian.err" | grep '^[EW]: ' || true
    grep -v 'running with root privileges' "$work/lintian.err" >&2 || true
}

case "$mode" in
lintian)
    skip_without lintian lintian
    tool=$2 build=$3
    pack "$tool" "$build" "$work/contact" -D "CPACK_PACKAGE_CONTACT=Grillvane Packager <packager@example.org>"
    test "$(dpkg-deb -f "$deb" Maintainer)" = "Grillvane Packager <packager@example.org>" ||
        fail "the package does not name the contact it was made with: $(dpkg-deb -f "$deb" Maintainer)"
    said=$(judged "$deb")
    test -z "$said" || fail "lintian on the package made with a contact:
$said"
    # The default contact says it is unset, and that is all lintian finds.
    pack "$tool" "$build" "$work/default"
    said=$(judged "$deb")
    case "$said" in
    "E: grillvane: malformed-contact Maintainer "*) ;;
    *) fail "lintian on the package made with the default contact, where only malformed-contact was expected:
$said" ;;
    esac
    test "$(echo "$said" | wc -l)" -eq 1 || fail "lintian on the package made with the default contact:
$said"
    ;;
appstream)
    skip_without appstream-util appstream-util
    build=$2
    metainfo=$build/packaging/com.corvellum.grillvane.metainfo.xml
    shots=$build/screenshots
    test -f "$metainfo" || fail "no $metainfo"
    # The entry names its screenshots where the packager serves them; here they are served from
    # the build, so that the validator fetches and measures the very pictures the package ships.
    python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *args: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()' "$shots" >"$work/port" 2>"$work/server.log" &
    server=$!
    tries=0
    while [ ! -s "$work/port" ]; do
        tries=$((tries + 1))
        test $tries -le 100 || { cat "$work/server.log" >&2; fail "the screenshots' server did not start"; }
        sleep 0.1
    done
    port=$(cat "$work/port")
    names=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
    test -n "$names" || fail "$metainfo names no screenshot"
    for name in $names; do
        test -f "$shots/$name" || fail "$metainfo names the screenshot $name, which the build did not make"
    done
    sed "s|\(<image[^>]*>\).*/\([^/<]*\)</image>|\1http://127.0.0.1:$port/\2</image>|" "$metainfo" \
        >"$work/com.corvellum.grillvane.metainfo.xml"
    appstream-util validate-strict "$work/com.corvellum.grillvane.metainfo.xml" >"$work/validate.log" 2>&1 ||
        { cat "$work/validate.log" >&2; fail "appstream-util does not validate $metainfo"; }
    ;;
play-tree)
    source=$2 build=$3
    skip_without ninja ninja-build
    test -f "$build/build.ninja" || { echo "package: $build is not a Ninja build: skipped"; exit 77; }
    targets=$(sed -n 's/^cmake --build [^ ]* --target \([^-]*\) -j.*/\1/p' "$source/scripts/play")
    test -n "$targets" || fail "scripts/play names no target to build"
    # Every file the targets make, or that they are made from.
    # shellcheck disable=SC2086
    ninja -C "$build" -t graph $targets >"$work/graph" || fail "ninja cannot tell what $targets build"
    sed -n 's/.*label="\([^"]*\)".*/\1/p' "$work/graph" | sort -u >"$work/made"
    # What a build rule makes at all (the rest of the build folder is written by the configure step).
    ninja -C "$build" -t targets all | sed 's/: [^:]*$//' | sort -u >"$work/built"
    find "$build" -name cmake_install.cmake -not -path '*/_CPack_Packages/*' -exec grep -h 'file(INSTALL' {} + |
        sed 's/.* FILES //' | grep -o '"[^"]*"' | tr -d '"' | sort -u >"$work/installed"
    test -s "$work/installed" || fail "no install rule found under $build"
    missing=
    while read -r file; do
        case "$file" in
        "$build"/*) ;;
        *) continue ;;  # from the source tree
        esac
        relative=${file#"$build"/}
        test -e "$file" && ! grep -q "^${relative}" "$work/built" && continue  # configured
        case "$relative" in
        */) grep -q "^${relative}" "$work/made" ;;  # a folder: something in it is made
        *) grep -qx "$relative" "$work/made" ;;
        esac || missing="$missing $relative"
    done <"$work/installed"
    test -z "$missing" || fail "the install names what scripts/play ($targets) does not build:$missing"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "package: $mode: passed"
