#!/usr/bin/env bash
# Builds everything and runs every test: once as released (warnings as
# errors), once under AddressSanitizer and UndefinedBehaviorSanitizer. Both
# runs happen even when the first fails; the status says whether either did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
failed=()
for preset in ci sanitize; do
    if ! { bash scripts/configure.sh "$preset" && cmake --build --preset "$preset" && ctest --preset "$preset" -j "$(nproc)"; }; then
        failed+=("$preset")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "test.sh: failed: ${failed[*]}" >&2
    exit 1
fi
