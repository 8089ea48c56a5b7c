#!/usr/bin/env bash
# Builds everything and runs every test: once as released (warnings as
# errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the web page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in ci sanitize; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done

# The web page: built with Emscripten, then played in headless Chromium
# beside hoofbeat-sim.
bash scripts/web.sh --build-only
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
node tests/web/play_test.mjs build/web/site build/ci/hoofbeat-sim
