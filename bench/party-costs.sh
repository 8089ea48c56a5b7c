#!/usr/bin/env bash
# Party mode's costs: a bet sent from a phone to the shared screen
# (bench/party_latency.py, hoofbeat-term on loopback), and the window's CPU
# waiting at its first question with --party and no phone, against the
# same without --party, on a virtual X display of its own.
#   bench/party-costs.sh BUILD_DIR [RUNS]
# Needs Xvfb and python3.
set -euo pipefail
build=$(realpath "$1")
runs=${2:-3}
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$here/party_latency.py" "$build/hoofbeat-term" 3

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
pids+=("$xvfb")
read -r -t 20 number <&3
export DISPLAY=:$number SDL_AUDIODRIVER=dummy

# The whole CPU time of a process, all its threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s}'; }

# CPU of the window at its first question, in per mille of a core.
idle_cpu() {
    rm -rf "$work/run" && mkdir "$work/run" && cp "$build/hoofbeat" "$work/run/hoofbeat"
    (cd "$work/run" && exec ./hoofbeat "$@" >/dev/null 2>&1) &
    local pid=$!
    pids+=("$pid")
    sleep 25  # the opening tune, to the first question
    local c0 t0 c1 t1
    c0=$(cpu_ns "$pid"); t0=$(date +%s%N)
    sleep 20
    c1=$(cpu_ns "$pid"); t1=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.3f\n", c / t * 1000}'
}

plain=() party=()
for ((run = 1; run <= runs; run++)); do
    plain+=("$(idle_cpu)")
    party+=("$(idle_cpu --party --party-address 127.0.0.1)")
    echo "run $run: window at its first question: ${plain[-1]} per mille of a core, with --party ${party[-1]}"
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p=$(median "${plain[@]}") q=$(median "${party[@]}")
echo "median: ${p} per mille without --party, ${q} with; ratio $(awk -v a="$p" -v b="$q" 'BEGIN {printf "%.2f", b / a}')"
