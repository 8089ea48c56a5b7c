#!/usr/bin/env bash
# Builds the Debian source and binary packages the Debian way, with
# dpkg-buildpackage and debhelper (packaging/debian), from a copy of the
# tree (a git checkout or a plain one, a release tarball say), so that
# nothing is written outside build/package:
#   bash scripts/package.sh   ->  build/package/hoofbeat_VERSION.dsc and .tar.xz,
#                                 hoofbeat_VERSION_ARCH.deb and .changes
# The last line it prints is the .deb, the one before it the .changes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

version=$(sed -n 's/^project(hoofbeat VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$version" != "$packaged" ]; then
    echo "$0: the game is version $version but packaging/debian/changelog's last entry is $packaged" >&2
    exit 1
fi

out=build/package
source="$out/hoofbeat-$version"
rm -rf "$out"
mkdir -p "$source"
# A tree unpacked inside another checkout is a plain tree all the same.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    # The files git knows of or would add, as they stand in the working tree.
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null --files-from=- -cf - | tar -xf - -C "$source"
else
    # A plain tree (an unpacked source package, say): all of it but what
    # builds and plays leave in it, and the debian folder made from packaging.
    tar --exclude=./build --exclude=./debian --exclude=./Testing --exclude=./tests/web/node_modules \
        --exclude=./horses.dat --exclude=./players.dat --exclude=./printer.txt --exclude-vcs -cf - . |
        tar -xf - -C "$source"
fi
cp -r packaging/debian "$source/debian"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc >../build.log 2>&1) || {
    tail -n 40 "$out/build.log" >&2
    echo "$0: the package build failed; its whole log is $out/build.log" >&2
    exit 1
}
ls "$out"/hoofbeat_"$version"_*.changes "$out"/hoofbeat_"$version"_*.deb
