#!/usr/bin/env bash
# Builds the game as a static web page into build/web/site and serves it on
# http://127.0.0.1:8080/ (or the port given) until Ctrl-C. With --build-only
# it only builds. The folder build/web/site is all a web host needs to
# publish the game.
#   bash scripts/web.sh [--port N | --build-only]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: bash scripts/web.sh [--port N | --build-only]" >&2; exit 2; }
build_only=false
port=8080
case "${1:-}" in
    "") ;;
    --build-only) [ $# -eq 1 ] || usage; build_only=true ;;
    --port)
        [ $# -eq 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || usage
        port=$2 ;;
    *) usage ;;
esac

bash scripts/install-deps.sh web
# Debian's emscripten finds its node modules (acorn) there, whichever node runs it.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DHOOFBEAT_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build/web
echo "The page is in build/web/site"
$build_only && exit 0

exec python3 - "$port" build/web/site <<'SERVE'
import functools, http.server, sys
port, site = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
http.server.SimpleHTTPRequestHandler.extensions_map[".webmanifest"] = "application/manifest+json"
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    sys.exit(f"web.sh: cannot serve on port {port}: {error.strerror}; "
             f"choose another with: bash scripts/web.sh --port N")
print(f"Serving it on http://127.0.0.1:{port}/ (Ctrl-C ends)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
SERVE
