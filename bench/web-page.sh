#!/usr/bin/env bash
# Measures the web page: a clean build's time, the sizes of hoofbeat.wasm and
# hoofbeat.js (raw and gzip -9), and the page's times in headless Chromium
# (bench/web_page.mjs), then its CPU at rest beside a blank page's and the
# layout shift of its load (bench/web_idle.mjs). Builds in build/web-bench,
# leaving build/web alone.
#   bench/web-page.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web browser
export NODE_PATH=/usr/share/nodejs
rm -rf build/web-bench
start=$(date +%s%N)
emcmake cmake -S . -B build/web-bench -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build/web-bench >/dev/null
end=$(date +%s%N)
echo "clean build (configure and build, $(nproc) cores): $(( (end - start) / 1000000 )) ms"
# Every script of the site, the page's modules among them.
for file in hoofbeat.wasm index.html page.css icon-192.png icon-512.png $(cd build/web-bench/site && ls -- *.js); do
    raw=$(stat -c %s "build/web-bench/site/$file")
    gz=$(gzip -9c "build/web-bench/site/$file" | wc -c)
    echo "$file: $raw bytes, gzip -9 $gz bytes"
done
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
node bench/web_page.mjs build/web-bench/site "${1:-7}"
node bench/web_idle.mjs build/web-bench/site 5 20
