#!/usr/bin/env bash
# Times whole runs of hoofbeat-sim and prints the median wall time.
#   bench/time-sim.sh KEYS_FILE [RUNS] [hoofbeat-sim options...]
# Each run starts in a fresh scratch folder (so the horses and champion files
# are made anew), with the keys of KEYS_FILE typed ahead, and its trace to
# /dev/null.
#
# Several programs or option sets side by side, their runs taken in turn so
# that a busy machine slows them alike:
#   bench/time-sim.sh KEYS_FILE RUNS --vs 'LABEL SIM [OPTIONS...]' --vs ...
# e.g. --vs "old /tmp/old/hoofbeat-sim --trace /dev/null" --vs "new build/ci/hoofbeat-sim --no-trace"
# A trace written to a file goes into the run's own folder (--trace trace.jsonl).
set -euo pipefail
keys=$(realpath "$1")
runs=${2:-21}
shift $(($# >= 2 ? 2 : 1))

labels=()
commands=()
if [[ ${1:-} == --vs ]]; then
    while (($# > 0)); do
        [[ $1 == --vs && $# -ge 2 ]] || { echo "time-sim: expected --vs 'LABEL SIM [OPTIONS...]'" >&2; exit 2; }
        read -r label sim options <<<"$2"
        labels+=("$label")
        commands+=("$(realpath "$sim") ${options:-}")
        shift 2
    done
else
    labels+=(hoofbeat-sim)
    commands+=("$(realpath "$(dirname "$0")/../build/default/hoofbeat-sim") --trace /dev/null $*")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A times
for ((i = 0; i < runs; i++)); do
    for ((v = 0; v < ${#commands[@]}; v++)); do
        rm -rf "$work/run" && mkdir "$work/run" && touch "$work/run/hoofbeat"
        status=0
        start=${EPOCHREALTIME/./}
        # shellcheck disable=SC2086
        (cd "$work/run" && ${commands[v]} --keys "$keys" >/dev/null) || status=$?
        end=${EPOCHREALTIME/./}
        if ((status != 0)); then
            echo "time-sim: ${labels[v]} ended with status $status" >&2
            exit 1
        fi
        times[$v]+="$((end - start)) "
    done
done

ms() { echo "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }
first_median=0
for ((v = 0; v < ${#commands[@]}; v++)); do
    mapfile -t sorted < <(tr ' ' '\n' <<<"${times[$v]}" | grep . | sort -n)
    median=${sorted[$((runs / 2))]}
    ((v == 0)) && first_median=$median
    ratio=""
    ((v > 0)) && ratio="  ${labels[0]}/${labels[v]}: $(awk "BEGIN { printf \"%.2f\", $first_median / $median }")"
    echo "${labels[v]}: runs: $runs  median: $(ms "$median") ms  min: $(ms "${sorted[0]}") ms  max: $(ms "${sorted[runs - 1]}") ms$ratio"
done
