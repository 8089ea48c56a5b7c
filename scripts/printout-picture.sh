#!/usr/bin/env bash
# Draws docs/printed-racing-form.png, the README's picture of a printout: the
# first page of a ten-race card's racing form, as the game keeps it in
# printouts/, through poppler's pdftoppm.
#   bash scripts/printout-picture.sh [BUILD_FOLDER]   (build/ci by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
cmake --build "$build" --target sample_printouts >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/hoofbeat"  # the file by which the game knows its folder
# No new champion file, the colour display, ten races of one player who
# has the racing form printed once; the run ends there, when the keys do.
(cd "$work" && "$OLDPWD/$build/sample_printouts" $'nc  10\n1\nann\np n' 30000) || true
form=$(find "$work/printouts" -name '* racing form.pdf' | head -n 1)
[ -n "$form" ] || { echo "$0: no racing form was printed" >&2; exit 1; }
pdftoppm -png -r 72 -f 1 -singlefile "$form" docs/printed-racing-form
echo "Drew docs/printed-racing-form.png from $(basename "$form")"
