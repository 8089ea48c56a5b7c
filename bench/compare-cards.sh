#!/usr/bin/env bash
# Checks that the working tree plays exactly like BASE_REV: builds hoofbeat-sim
# of both, plays the same whole cards with each and compares the traces,
# horses.dat, players.dat and frames byte for byte. One line per card; the
# exit status is 1 on any difference.
#   bench/compare-cards.sh BASE_REV
# When the working tree's hoofbeat-sim knows --no-trace, every card is played
# once more with it, and its data files and frames must match too.
set -euo pipefail
base_rev=${1:?usage: bench/compare-cards.sh BASE_REV}
root=$(cd "$(dirname "$0")/.." && pwd)
base_commit=$(git -C "$root" rev-parse --verify --quiet "$base_rev^{commit}") || {
    echo "compare-cards: no such revision: $base_rev" >&2
    exit 2
}

work=$(mktemp -d)
cleanup() {
    git -C "$root" worktree remove --force "$work/base-src" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
git -C "$root" worktree add --quiet --detach "$work/base-src" "$base_commit"

build_sim() {  # SOURCE_DIR BUILD_DIR
    if ! { cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOOFBEAT_SDL=OFF -DBUILD_TESTING=OFF &&
        cmake --build "$2" --target hoofbeat-sim; } >"$2.log" 2>&1; then
        cat "$2.log" >&2
        echo "compare-cards: cannot build hoofbeat-sim from $1" >&2
        exit 2
    fi
}
echo "building hoofbeat-sim of $base_rev (${base_commit:0:7}) and of the working tree"
build_sim "$work/base-src" "$work/base-build" &
base_build=$!
build_sim "$root" "$work/new-build"
wait "$base_build"
base_sim=$work/base-build/hoofbeat-sim
new_sim=$work/new-build/hoofbeat-sim

# name | key variant (see whole-card-keys.sh) | races players | options | exit status | folder
# Cards that name the same folder are played one after the other in it, so the
# later ones read and merge the data files the earlier ones left.
cards=(
    "r1p1-c-view||1 1||0|"
    "r10p10-c-view||10 10|--time 1234.5|0|"
    "r1p10-h-view|DISPLAY=h|1 10|--time 50000|0|"
    "r10p1-h-view-no-champions|DISPLAY=h CHAMPIONS=n|10 1|--time 86399.9|0|"
    "r10p10-h-printed|DISPLAY=h FORM=p1 RECORD=y|10 10|--time 0|0|"
    "r1p1-c-printed-twice|FORM=p2 RECORD=y|1 1|--time 777|0|"
    "r2p10-c-printer-fails|FORM=p2 RECORD=y RECORD_RESTARTS=2|2 10|--printer-fail 20,80,136|0|"
    "r3p10-h-record-form-feed-fails|DISPLAY=h RECORD=y RECORD_RESTARTS=1|3 10|--time 40000 --printer-fail 46,96|0|"
    "r1p1-c-first-copy-fails|FORM=p1|1 1|--printer-fail 1|1|"
    "r10p10-c-first-of-two||10 10|--time 100|0|shared"
    "r3p4-h-second-of-two|DISPLAY=h FORM=p1 RECORD=y|3 4|--time 3600 --date 12-31-1999|0|shared"
    "r1p10-h-third-of-two|DISPLAY=h|1 10|--time 7200 --date 02-29-2000|0|shared"
    "r1p2-c-frames||1 2|--time 9999 --frames @FRAMES@|0|"
    "r1p1-h-frames|DISPLAY=h|1 1|--frames @FRAMES@|0|"
)

mkdir "$work/keys"
for card in "${cards[@]}"; do
    IFS='|' read -r name variant size _ _ _ <<<"$card"
    # shellcheck disable=SC2086
    env $variant bash "$root/bench/whole-card-keys.sh" $size >"$work/keys/$name"
done

# Plays every card with SIM into SIDE's folders, with a trace file or with
# the option --no-trace.
play_cards() {  # SIM SIDE trace|no-trace
    local sim=$1 side=$2 trace=$3 status
    mkdir -p "$work/$side/out"
    for card in "${cards[@]}"; do
        IFS='|' read -r name _ _ options _ folder <<<"$card"
        local dir=$work/$side/${folder:-$name} out=$work/$side/out/$name
        if [[ ! -d $dir ]]; then mkdir "$dir" && touch "$dir/hoofbeat"; fi
        options=${options//@FRAMES@/$out.frames}
        if [[ $trace == trace ]]; then options+=" --trace $out.trace"; else options+=" --no-trace"; fi
        status=0
        # shellcheck disable=SC2086
        (cd "$dir" && "$sim" --keys "$work/keys/$name" $options 2>"$out.stderr") || status=$?
        echo "$status" >"$out.status"
        for file in horses.dat players.dat; do
            if [[ -f $dir/$file ]]; then cp "$dir/$file" "$out.$file"; fi
        done
    done
}

play_cards "$base_sim" base trace
play_cards "$new_sim" new trace

no_trace=no
probe=$work/probe
mkdir "$probe" && touch "$probe/hoofbeat"
probe_status=0
(cd "$probe" && "$new_sim" --no-trace --keys /dev/null >/dev/null 2>&1) || probe_status=$?
if ((probe_status != 2)); then
    no_trace=yes
    play_cards "$new_sim" new-no-trace no-trace
fi

# Lists the files of one card that differ between two sides.
differences() {  # NAME SIDE_A SIDE_B WHAT...
    local name=$1 a=$work/$2/out/$1 b=$work/$3/out/$1 what
    shift 3
    for what in "$@"; do
        if [[ $what == frames ]]; then
            [[ -d $a.frames || -d $b.frames ]] || continue
            diff -r "$a.frames" "$b.frames" >/dev/null 2>&1 || echo -n " frames"
        elif [[ -e $a.$what || -e $b.$what ]]; then
            cmp -s "$a.$what" "$b.$what" || echo -n " $what"
        fi
    done
}

failed=0
for card in "${cards[@]}"; do
    IFS='|' read -r name _ _ _ expected _ <<<"$card"
    out=$work/base/out/$name
    base_status=$(cat "$out.status")
    report=""
    if [[ $base_status != "$expected" ]]; then
        report+=" base-exit-status-$base_status-not-$expected"
    fi
    # The key scripts answer every question rightly; a beep means they are out of step.
    if grep -q '"ev":"beep"' "$out.trace"; then report+=" keys-out-of-step"; fi
    different=$(differences "$name" base new status trace horses.dat players.dat stderr frames)
    [[ -n $different ]] && report+=" differs:$different"
    if [[ $no_trace == yes ]]; then
        different=$(differences "$name" base new-no-trace status horses.dat players.dat stderr frames)
        [[ -n $different ]] && report+=" --no-trace-differs:$different"
    fi
    frames=""
    [[ -d $out.frames ]] && frames=", $(find "$out.frames" -type f | wc -l) frames"
    detail="exit $base_status, trace $(wc -c <"$out.trace") bytes$frames"
    if [[ -z $report ]]; then
        printf 'same       %-34s (%s)\n' "$name" "$detail"
    else
        failed=1
        printf 'DIFFERENT  %-34s (%s):%s\n' "$name" "$detail" "$report"
    fi
done
if ((failed)); then
    echo "compare-cards: the working tree plays differently from $base_rev"
else
    echo "compare-cards: all ${#cards[@]} cards byte-identical to $base_rev (--no-trace checked: $no_trace)"
fi
exit "$failed"
