#!/usr/bin/env bash
# Builds everything and runs every test: once as released (warnings as
# errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, once
# with the Makefile generator from a clean folder, the Debian package installed and started, the Windows build under Wine, and the
# web page in headless Chromium. Every run happens even when one before it
# fails; the status says whether any did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test web browser windows
failed=()
for preset in ci sanitize; do
    if ! { bash scripts/configure.sh "$preset" && cmake --build --preset "$preset" && ctest --preset "$preset" -j "$(nproc)"; }; then
        failed+=("$preset")
    fi
done
# A plain build as users and packagers run it: the Makefile generator at full
# parallelism, where every rule must make its own output folders.
rm -rf build/makefiles
if ! { cmake -S . -B build/makefiles -G "Unix Makefiles" >/dev/null && cmake --build build/makefiles -j "$(nproc)" >/dev/null; }; then
    failed+=(makefiles)
fi
# The Debian package: built by scripts/package.sh, checked, installed, started on a
# virtual display to its first screen, and removed.
if ! bash tests/package-test.sh; then
    failed+=(package)
fi
# The Windows build: cross-built, its tests and whole cards under Wine beside
# the Linux hoofbeat-sim, the installer installed, started and removed.
if ! bash tests/windows-test.sh build/ci; then
    failed+=(windows)
fi
# The web page: built with Emscripten, then played in headless Chromium
# beside hoofbeat-sim.
if ! { bash scripts/web.sh --build-only &&
    (cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error) &&
    node tests/web/play_test.mjs build/web/site build/ci/hoofbeat-sim; }; then
    failed+=(web)
fi
if [ ${#failed[@]} -ne 0 ]; then
    echo "test.sh: failed: ${failed[*]}" >&2
    exit 1
fi
