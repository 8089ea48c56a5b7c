#!/usr/bin/env bash
# `cmake --install --strip` of a build into a prefix of its own: the programs
# stripped in PREFIX/games, where the game finds itself installed (the
# desktop entry at ../share/applications), and the desktop files beside.
#   tests/scripts/install_test.sh BUILD_DIR SCRATCH_PARENT
set -euo pipefail
build=$1
mkdir -p "$2"
work=$(mktemp -d -p "$2")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
status=0
expect() {
    [ -e "$prefix/$1" ] || { echo "cmake --install put no $1 in the prefix"; status=1; }
}
for program in hoofbeat hoofbeat-term; do
    expect "games/$program"
    if readelf -S "$prefix/games/$program" | grep -q '\.debug_info\|\.symtab'; then
        echo "--strip left symbols in games/$program"
        status=1
    fi
    expect "share/man/man6/$program.6"
done
expect games/../share/applications/hoofbeat.desktop
expect share/metainfo/org.hoofbeat.hoofbeat.metainfo.xml
expect share/icons/hicolor/scalable/apps/hoofbeat.svg
for size in 16 32 48 64 128 256; do expect "share/icons/hicolor/${size}x$size/apps/hoofbeat.png"; done
version=$("$prefix/games/hoofbeat" --version | head -n 1)
[ "$version" = "hoofbeat $(sed -n 's/^project(hoofbeat VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] ||
    { echo "the installed game says '$version'"; status=1; }
exit $status
