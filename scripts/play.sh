#!/usr/bin/env bash
# Builds the game (the whole default preset, so that `cmake --install
# build/default` finds everything it installs) and starts it in a window. The
# game keeps horses.dat, players.dat and printer.txt beside the program, in
# build/default.
#   bash scripts/play.sh [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
bash scripts/configure.sh default
cmake --build --preset default
[ "${1:-}" = --build-only ] && exit 0
cd build/default
exec ./hoofbeat
