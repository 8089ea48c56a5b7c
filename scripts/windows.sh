#!/usr/bin/env bash
# Cross-builds HOOFBEAT for 64-bit Windows into build/windows/:
#   sdl2/      SDL2 built from Debian's own source package (kept between runs)
#   libharu/   libharu, the printouts' PDFs, from Debian's source likewise
#   httplib/   cpp-httplib, party mode's web server, from Debian's source likewise
#   qrencode/  libqrencode, the party address's QR code, from Debian's source likewise
#   googletest/  GoogleTest from Debian's googletest sources (kept likewise)
#   game/      hoofbeat.exe, hoofbeat-sim.exe and the tests, with SDL2.dll
#   HOOFBEAT-<version>-setup.exe   the installer, of the stripped programs
#   symbols/   their symbols, apart
#   bash scripts/windows.sh
# Wine runs the programs the build itself needs, in a prefix of its own
# under build/windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
root=$PWD
out=$root/build/windows
mkdir -p "$out"
export WINEPREFIX=$out/wine-build WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The build runs its own tools under Wine, several at once: one Wine server
# is kept for the whole build and the prefix made before, so that they do
# not race to make them.
mkdir -p "$WINEPREFIX"
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
[ -d "$WINEPREFIX/drive_c" ] || wineboot --init >/dev/null 2>&1
# Wine's own services start with the first program of a session and keep
# its standard streams: started here, they hold none of the build's, which
# it would otherwise wait on to close.
wine cmd /c exit </dev/null >/dev/null 2>&1
toolchain=$root/cmake/WindowsToolchain.cmake

# Debian's source package of a library, unpacked into a new folder, fetched
# through an apt configuration of its own: the system's package sources are
# left as they are. Prints the unpacked source's folder.
debian_source() {
    local package=$1 into=$2 apt_dir=$out/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
        >"$apt_dir/sources.list"
    apt=(apt-get -qq -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    [ "$(id -u)" = 0 ] && apt+=(-o APT::Sandbox::User=root)
    "${apt[@]}" update >&2
    rm -rf "$into" && mkdir "$into"
    if ! (cd "$into" && "${apt[@]}" source "$package" >/dev/null); then
        # A mirror may hold the upstream tarball but not Debian's own part of
        # the package: the tarball, checked by apt against the package's sums,
        # is then built as it is.
        local upstream
        upstream=$(find "$into" -maxdepth 1 -name "*.orig.tar.*" | head -n 1)
        [ -n "$upstream" ] || return 1
        echo "Debian's changes to $package could not be fetched: building its upstream source" >&2
        tar -xf "$upstream" -C "$into"
    fi
    find "$into" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

# A library's CMake build for Windows, installed into build/windows/NAME; its
# logs beside it, its build and source folders removed after.
#   cross_build NAME TITLE SOURCE_DIR [CMAKE_OPTION ...]
cross_build() {
    local name=$1 title=$2 source_dir=$3
    shift 3
    echo "Building $title for Windows from $(basename "$source_dir")"
    cmake -S "$source_dir" -B "$out/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/$name" "$@" >"$out/$name-configure.log"
    cmake --build "$out/$name-build" >"$out/$name-build.log"
    cmake --install "$out/$name-build" >/dev/null
    rm -rf "$out/$name-build" "$out/$name-source"
}

# SDL2, from Debian's source.
if [ ! -f "$out/sdl2/lib/cmake/SDL2/SDL2Config.cmake" ]; then
    source_dir=$(debian_source libsdl2 "$out/sdl2-source")
    cross_build sdl2 SDL2 "$source_dir" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
fi

# libharu for the printouts' PDFs, from Debian's source, linked in: without
# zlib (its pages go uncompressed) and PNG (the game draws no pictures on
# them). The source's own configuration header, made for Debian's build,
# would stand before the one this build makes.
if [ ! -f "$out/libharu/lib/libhpdfs.a" ]; then
    source_dir=$(debian_source libharu "$out/libharu-source")
    rm -f "$source_dir/include/hpdf_config.h"
    cross_build libharu libharu "$source_dir" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON
fi

# cpp-httplib for party mode's web server, from Debian's source (with its
# security fixes), compiled as Debian ships it rather than as one header: no
# TLS, compression or Brotli, which the phones' plain page does not use.
# Windows keeps the waiting connections of a socket's first listen, which is
# the library's: as many as the server holds elsewhere (party_server.cpp).
if [ ! -f "$out/httplib/lib/libhttplib.a" ]; then
    source_dir=$(debian_source cpp-httplib "$out/httplib-source")
    cross_build httplib cpp-httplib "$source_dir" -DHTTPLIB_COMPILE=ON -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_CXX_FLAGS=-DCPPHTTPLIB_LISTEN_BACKLOG=256 -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF \
        -DHTTPLIB_USE_ZLIB_IF_AVAILABLE=OFF -DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF
fi

# libqrencode for the party address's QR code, from Debian's source: the
# library alone, without its command-line tool (and so without libpng).
if [ ! -f "$out/qrencode/lib/libqrencode.a" ]; then
    source_dir=$(debian_source qrencode "$out/qrencode-source")
    cross_build qrencode libqrencode "$source_dir" -DBUILD_SHARED_LIBS=OFF -DWITH_TOOLS=OFF -DWITH_TESTS=OFF
fi

# GoogleTest for the tests' Windows build, from the sources Debian installs.
if [ ! -f "$out/googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cross_build googletest GoogleTest /usr/src/googletest -DBUILD_GMOCK=OFF
fi

# The game.
cache=$out/game/CMakeCache.txt
if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then rm -rf "$out/game"; fi
cmake --preset windows >/dev/null
cmake --build --preset windows

# The installer, from the programs as built, stripped; their symbols are
# kept apart in symbols/, each found from its program by a debug link, as
# the Debian package keeps its own.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
stage=$out/installer
symbols=$out/symbols
rm -rf "$stage" "$symbols" && mkdir -p "$stage" "$symbols"
cp "$out/game/hoofbeat.exe" "$out/game/SDL2.dll" "$out/game/hoofbeat.ico" "$out/game/README.txt" \
    "$out/game/COPYING.txt" packaging/hoofbeat.desktop "$stage/"
objcopy=x86_64-w64-mingw32-objcopy
for program in hoofbeat.exe SDL2.dll; do
    "$objcopy" --only-keep-debug "$stage/$program" "$symbols/$program.debug"
    "$objcopy" --strip-debug --strip-unneeded "$stage/$program"
    (cd "$symbols" && "$objcopy" --add-gnu-debuglink="$program.debug" "$stage/$program")
done
makensis -V2 -DSOURCE="$stage" -DOUTPUT="$out/HOOFBEAT-$version-setup.exe" "$out/game/hoofbeat.nsi"
echo "Built $out/HOOFBEAT-$version-setup.exe"
