#!/usr/bin/env bash
# Builds the game as a static web page into build/web/site and serves it on
# http://127.0.0.1:8080/ until Ctrl-C. With --build-only it only builds.
# The folder build/web/site is all a web host needs to publish the game.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
case "${1:-}" in
    "") ;;
    --build-only) build_only=true ;;
    *) echo "usage: bash scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh web
# Debian's emscripten finds its node modules (acorn) there, whichever node runs it.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DHOOFBEAT_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build/web
echo "The page is in build/web/site"
$build_only && exit 0

echo "Serving it on http://127.0.0.1:8080/ (Ctrl-C ends)"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
