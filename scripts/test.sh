#!/usr/bin/env bash
# Builds everything and runs every test: once as released (warnings as
# errors, then the Debian package installed and started), once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Both run even when the
# first fails; the command fails if either did.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
failed=()
for preset in ci sanitize; do
    if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" &&
        ctest --preset "$preset" -j "$(nproc)"; }; then
        failed+=("$preset")
    elif [ "$preset" = ci ] && ! bash tests/package-test.sh build/ci; then
        failed+=("package")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
