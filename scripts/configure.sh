#!/usr/bin/env bash
# Configures one preset. A build folder that another generator made (the
# presets once used Makefiles) is set aside first, since CMake cannot switch.
#   bash scripts/configure.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
cache="build/$1/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    rm -rf "build/$1"
fi
cmake --preset "$1" >/dev/null
