#!/usr/bin/env bash
# Plays the cards of bench/whole-card-keys.sh 10 1 at four times of day on
# each display and counts what the race call said (bench/race-calls.py):
# 40 races a display.
#   bench/race-calls.sh [HOOFBEAT_SIM] [--races]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=$(realpath "${1:-$root/build/ci/hoofbeat-sim}")
show=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for display in c h; do
    DISPLAY=$display bash "$root/bench/whole-card-keys.sh" 10 1 >"$work/keys-$display"
    files=()
    for time in 100 20000 43200 70000; do
        dir=$work/$display-$time
        mkdir "$dir" && touch "$dir/hoofbeat"
        (cd "$dir" && "$sim" --time "$time" --keys "$work/keys-$display" --trace trace.jsonl --transcript transcript.txt)
        files+=("$dir/trace.jsonl" "$dir/transcript.txt")
    done
    echo "display $display:"
    python3 "$root/bench/race-calls.py" $show "${files[@]}" | sed 's/^/  /'
done
