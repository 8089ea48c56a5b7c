#!/usr/bin/env bash
# Measures the window's costs under a virtual X display and a PulseAudio
# null sink (a sound device that runs in real time): start-up to the first
# picture, CPU and resident memory at the first question, CPU while a race
# runs, and how far the race's pauses are from their tick-rounded lengths
# (the step tones recorded from the sink; see bench/tone_onsets.py).
#   bench/window-costs.sh PATH/TO/hoofbeat [RUNS]
# Needs Xvfb, xdotool, pulseaudio, pactl, parec, python3 and a C compiler.
set -euo pipefail
game=$(realpath "$1")
runs=${2:-1}
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${pulse_started:-}" ] && XDG_RUNTIME_DIR=$work/runtime pactl exit 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cc -shared -fPIC -O2 -o "$work/first_frame.so" "$here/first_frame_shim.c" -ldl

display=:$(( 100 + RANDOM % 800 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
pulseaudio --start --exit-idle-time=-1 -n -F /dev/null --load=module-native-protocol-unix 2>/dev/null
pulse_started=1
pactl load-module module-null-sink >/dev/null
pactl set-default-sink null

# Types keys into the window; a line feed is the Enter key.
type_keys() {
    local window=$1 rest=$2 line
    while [ -n "$rest" ]; do
        line=${rest%%$'\n'*}
        [ -n "$line" ] && xdotool type --window "$window" --delay 2 "$line"
        [ "$line" = "$rest" ] && break
        xdotool key --window "$window" Return
        rest=${rest#*$'\n'}
    done
}

# The whole CPU time of a process in nanoseconds: /proc/PID/stat's user and
# system time, which count the threads that have ended too (the sound
# device's, closed between sounds), in clock ticks.
clock_ticks=$(getconf CLK_TCK)
cpu_ns() { sed 's/.*) //' /proc/"$1"/stat 2>/dev/null | awk -v hz="$clock_ticks" '{printf "%d\n", ($12 + $13) * 1e9 / hz}'; }

# To the results board of one race; DISPLAY here is the card's answer, the colour display.
keys=$(DISPLAY=c bash "$here/whole-card-keys.sh" 1 1 | head -c 82; echo .)
keys=${keys%.}
for ((run = 1; run <= runs; run++)); do
    rm -rf "$work/run" && mkdir "$work/run" && cp "$game" "$work/run/hoofbeat"
    parec -d null.monitor --format=float32le --rate=48000 --channels=1 --raw >"$work/speaker.raw" &
    rec_pid=$!
    pids+=($rec_pid)
    rec_start=$(date +%s%N)
    start=$(date +%s%N)
    (cd "$work/run" && HOOFBEAT_FIRST_FRAME=$work/first LD_PRELOAD=$work/first_frame.so exec ./hoofbeat) &
    pid=$!
    pids+=($pid)
    for _ in $(seq 200); do [ -s "$work/first" ] && break; sleep 0.02; done
    startup_ms=$(( ($(cat "$work/first") - start) / 1000000 ))
    rm -f "$work/first"
    sleep 20  # the opening tune (up to 15 s, as the seed has it), to the first question
    idle0=$(cpu_ns "$pid"); t0=$(date +%s%N)
    sleep 20
    idle1=$(cpu_ns "$pid"); t1=$(date +%s%N)
    rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
    threads=$(ls /proc/"$pid"/task | wc -l)
    window=$(xdotool search --name HOOFBEAT | head -1)
    type_keys "$window" "$keys"
    : >"$work/cpu.log"
    for _ in $(seq 320); do  # 80 s: the race and its course run about 50 s after the keys
        echo "$(date +%s%N) $(cpu_ns "$pid")" >>"$work/cpu.log"
        sleep 0.25
    done
    [ -n "${HOOFBEAT_BENCH_KEEP:-}" ] && import -window root "$HOOFBEAT_BENCH_KEEP/end-$run.png" &&
        cp "$work/speaker.raw" "$HOOFBEAT_BENCH_KEEP/speaker-$run.raw"
    kill "$pid" "$rec_pid"
    wait "$pid" 2>/dev/null || true
    wait "$rec_pid" 2>/dev/null || true
    tones=$(python3 "$here/tone_onsets.py" "$work/speaker.raw")
    course_from=$(echo "$tones" | awk '/^course/ {print $2}')
    course_to=$(echo "$tones" | awk '/^course/ {print $5}')
    race=$(awk -v rec="$rec_start" -v from="$course_from" -v to="$course_to" '
        { t = ($1 - rec) / 1e9 }
        t >= from && !a { a = 1; ta = $1; ca = $2 }
        t <= to { tb = $1; cb = $2 }
        END { printf "%.2f", (cb - ca) / (tb - ta) * 100 }' "$work/cpu.log")
    echo "run $run: first picture ${startup_ms} ms; first question: CPU $(awk -v c=$((idle1 - idle0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.3f", c / t * 100}') % of a core, ${rss} KiB resident, ${threads} threads; race: CPU ${race} % of a core"
    echo "$tones" | sed "s/^/run $run: /"
done
