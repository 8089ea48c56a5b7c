#!/usr/bin/env bash
# Builds the Debian package the Debian way, with dpkg-buildpackage and
# debhelper (packaging/debian), from a copy of the working tree, so that
# nothing is written outside build/package:
#   bash scripts/package.sh   ->  build/package/hoofbeat_VERSION_ARCH.deb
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
# The files git knows of or would add, as they stand in the working tree.
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$source"
cp -r packaging/debian "$source/debian"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage --build=binary -us -uc >../build.log 2>&1) || {
    tail -n 40 "$out/build.log" >&2
    echo "$0: the package build failed; its whole log is $out/build.log" >&2
    exit 1
}
ls "$out"/hoofbeat_"$version"_*.deb
