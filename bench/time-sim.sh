#!/usr/bin/env bash
# Times whole runs of hoofbeat-sim and prints the median wall time.
#   bench/time-sim.sh KEYS_FILE [RUNS] [hoofbeat-sim options...]
# Each run starts in a fresh scratch folder (so the horses and champion files
# are made anew), with the keys of KEYS_FILE typed ahead.
set -euo pipefail
keys=$(realpath "$1")
runs=${2:-21}
shift $(( $# >= 2 ? 2 : 1 ))
sim=$(realpath "$(dirname "$0")/../build/default/hoofbeat-sim")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
times=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$work/run" && mkdir "$work/run" && touch "$work/run/hoofbeat"
    start=$(date +%s%N)
    status=0
    (cd "$work/run" && "$sim" --keys "$keys" --trace /dev/null "$@") || status=$?
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
echo "runs: $runs  last exit status: $status  median: $(( median / 1000 )).$(printf '%03d' $(( median % 1000 ))) ms  min: $(( sorted[0] / 1000 )) ms  max: $(( sorted[runs - 1] / 1000 )) ms"
