#!/usr/bin/env bash
# The window game on an X server of its own, without a window manager, as
# the player's display fails it:
#   lost-at-a-question, lost-during-a-race: the server goes away under the
#     game, which ends within moments with one line and status 1, its
#     journal as the last key left it and resumable;
#   closed-at-a-question: another program destroys the window, which is a
#     closed window: status 0, nothing said;
#   full-screen-and-closed-during-a-race: Alt+Enter covers the display and
#     gives the window back as it was, at a question and during a race, then
#     the window is destroyed during the race;
#   dialog-destroyed, dialog-killed, dialog-lost: over an unfinished game
#     the start dialog asks; destroyed by another program it is Quit (status
#     0, nothing said, nothing changed); its client killed, or the server
#     gone, it is the lost display's ending.
#   bash tests/window/display_test.sh CASE PATH/TO/hoofbeat PATH/TO/hoofbeat-sim
set -euo pipefail
. "$(dirname "$0")/private_display.sh"
case_name=$1 game=$2 sim=$3
begin_window_test "$case_name" display-test Xvfb xdotool xwininfo

start_private_display "$work"

folder=$work/game
mkdir "$folder"
cp "$game" "$folder/hoofbeat"
if [[ $case_name == dialog-* ]]; then
    # An unfinished game: the start asks about it in a dialog before any window opens.
    status=0
    (cd "$folder" && printf n | "$sim" --journal journal.hbj --no-trace) || status=$?
    [ "$status" = 3 ] || fail "the unfinished game ended with $status"
    cp "$folder/journal.hbj" "$work/journal.before"
    ls "$folder" >"$work/files.before"
fi
"$folder/hoofbeat" >"$work/out" 2>"$work/errors" &
game_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^HOOFBEAT$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    # SDL's own dialog is seen by its name among the root window's children.
    window=$(xwininfo -root -children 2>/dev/null | awk '/ "HOOFBEAT": / {print $1; exit}') && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window came: $(cat "$work/errors")"
[[ $case_name == dialog-* ]] || xdotool windowfocus "$window"

keysTaken() { { grep '^key ' "$folder/journal.hbj" 2>/dev/null || true; } | wc -l; }
# Types keys, no more than the keyboard holds, and waits until the game has
# taken them all (the journal has every key as soon as it is taken).
typeAndWait() {
    local text=$1
    # xdotool types a line feed as a key SDL does not know; Enter is Return.
    while [[ $text == *$'\n'* ]]; do
        [ -n "${text%%$'\n'*}" ] && xdotool type --delay 30 "${text%%$'\n'*}"
        xdotool key Return
        text=${text#*$'\n'}
    done
    [ -z "$text" ] || xdotool type --delay 30 "$text"
    for _ in $(seq 600); do [ "$(keysTaken)" -ge "$2" ] && return; sleep 0.1; done
    fail "the game took $(keysTaken) keys, not $2"
}
# From the first question to the start of the race: 23 keys.
toTheRace() {
    typeAndWait $'yc' 2
    typeAndWait '  ' 4
    typeAndWait $'1\n1\nann\n' 12
    typeAndWait 'v' 13
    typeAndWait $' n2\n3\nw\n\n' 22
    typeAndWait ' ' 23
    sleep 3 # well into the race
}
geometry() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'; }
# Alt+Enter twice: the whole display, then the window as it was.
fullScreenAndBack() {
    local windowed
    windowed=$(geometry)
    xdotool key alt+Return
    sleep 1
    [ "$(geometry)" = "0,0 1600x900" ] || fail "full screen is $(geometry), not the display's 0,0 1600x900"
    xdotool key alt+Return
    sleep 1
    [ "$(geometry)" = "$windowed" ] || fail "back from full screen the window is $(geometry), not $windowed"
}
# Waits for the game to end (a guard against a hang, not a measure) and
# sets status to its exit status.
waitForTheEnd() {
    for _ in $(seq 100); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            status=0
            wait "$game_pid" || status=$?
            game_pid=""
            return
        fi
        sleep 0.1
    done
    fail "the game did not end; it still runs after 10 seconds"
}
# The journal is as the last key left it, and takes the game up again.
expectResumable() {
    cmp -s "$work/journal.before" "$folder/journal.hbj" || fail "the journal changed as the game ended"
    if compgen -G "$folder/hoofbeat-*.tmp" >/dev/null; then fail "a temporary file was left"; fi
    local status=0
    (cd "$folder" && "$sim" --resume journal.hbj --keys /dev/null --no-trace) 2>"$work/resume.errors" || status=$?
    [ "$status" = 3 ] || fail "resuming the journal ended with $status: $(cat "$work/resume.errors")"
}

case $case_name in
lost-at-a-question | lost-during-a-race)
    if [ "$case_name" = lost-at-a-question ]; then typeAndWait y 1; sleep 0.5; else toTheRace; fi
    cp "$folder/journal.hbj" "$work/journal.before"
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    waitForTheEnd
    [ "$status" = 1 ] || fail "status $status, not 1"
    expected="hoofbeat: the connection to the display was lost; the game ends"
    [ "$(cat "$work/errors")" = "$expected" ] || fail "standard error: '$(cat "$work/errors")', not '$expected'"
    expectResumable
    ;;
closed-at-a-question | full-screen-and-closed-during-a-race)
    if [ "$case_name" = closed-at-a-question ]; then
        typeAndWait y 1
        sleep 0.5
    else
        typeAndWait y 1
        fullScreenAndBack
        toTheRace
        fullScreenAndBack
    fi
    cp "$folder/journal.hbj" "$work/journal.before"
    xdotool windowclose "$window"
    waitForTheEnd
    [ "$status" = 0 ] || fail "status $status, not 0; standard error: $(cat "$work/errors")"
    [ ! -s "$work/errors" ] || fail "standard error: $(cat "$work/errors")"
    expectResumable
    ;;
dialog-destroyed | dialog-killed | dialog-lost)
    sleep 0.5
    case $case_name in
    dialog-destroyed) xdotool windowclose "$window" ;;
    dialog-killed) xdotool windowkill "$window" ;;
    dialog-lost)
        kill "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        ;;
    esac
    waitForTheEnd
    if [ "$case_name" = dialog-destroyed ]; then
        [ "$status" = 0 ] || fail "status $status, not 0; standard error: $(cat "$work/errors")"
        [ ! -s "$work/errors" ] || fail "standard error: $(cat "$work/errors")"
    else
        [ "$status" = 1 ] || fail "status $status, not 1"
        expected="hoofbeat: the connection to the display was lost; the game ends"
        [ "$(cat "$work/errors")" = "$expected" ] || fail "standard error: '$(cat "$work/errors")', not '$expected'"
    fi
    [ "$(ls "$folder")" = "$(cat "$work/files.before")" ] || fail "the folder changed: $(ls "$folder")"
    expectResumable
    ;;
*)
    fail "no such case"
    ;;
esac
