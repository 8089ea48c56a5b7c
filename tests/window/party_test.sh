#!/usr/bin/env bash
# hoofbeat --party on an X server of its own, on loopback: the party's
# window opens beside the game's, neither over the other; a request without
# the secret is refused; the keyboard plays a one-race, two-player card
# whose bets come from the two players' phones (as the phone's page sends
# them); the card ends on hoofbeat-sim's files for the same keys, and
# closing the game's window while the party's is open ends the game.
#   bash tests/window/party_test.sh PATH/TO/hoofbeat PATH/TO/hoofbeat-sim
set -euo pipefail
. "$(dirname "$0")/private_display.sh"
game=$(realpath "$1") sim=$(realpath "$2")
begin_window_test party_test party-test Xvfb xdotool curl

start_private_display "$work"

folder=$work/game
mkdir "$folder"
cp "$game" "$folder/hoofbeat"
start_game() {
    (cd "$folder" && exec ./hoofbeat --party --party-address 127.0.0.1 >"$work/out" 2>"$work/errors") &
    game_pid=$!
    window="" party=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^HOOFBEAT$' 2>/dev/null | head -n 1 || true)
        party=$(xdotool search --name '^HOOFBEAT party$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && [ -n "$party" ] && break
        sleep 0.1
    done
    [ -n "$window" ] && [ -n "$party" ] || fail "the game's and the party's windows did not both come: $(cat "$work/errors")"
    address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/p/[0-9a-f]*/' "$work/out") || fail "no address: $(cat "$work/out")"
    xdotool windowfocus "$window"
}
start_game
base=${address%/p/*}

# Side by side on the display, where nothing else places them.
frame() { xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); x = p[1]} /Geometry/ {split($2, g, "x"); w = g[1]} END {print x, x + w}'; }
read -r game_left game_right <<<"$(frame "$window")"
read -r party_left party_right <<<"$(frame "$party")"
{ [ "$party_left" -ge "$game_right" ] || [ "$party_right" -le "$game_left" ]; } && [ "$game_left" -ge 0 ] &&
    [ "$party_right" -le 1600 ] || fail "the windows overlap: game $game_left-$game_right, party $party_left-$party_right"

status_of() { curl -s -o /dev/null -w '%{http_code}' "$@"; }
[ "$(status_of "$base/")" = 403 ] || fail "a request without the secret was not refused"
[ "$(status_of "${address}state")" = 200 ] || fail "the phone's page did not answer"

keysTaken() { { grep '^key ' "$folder/journal.hbj" 2>/dev/null || true; } | wc -l; }
typeAndWait() {
    local text=$1
    while [[ $text == *$'\n'* ]]; do
        [ -n "${text%%$'\n'*}" ] && xdotool type --delay 30 "${text%%$'\n'*}"
        xdotool key Return
        text=${text#*$'\n'}
    done
    [ -z "$text" ] || xdotool type --delay 30 "$text"
    for _ in $(seq 900); do [ "$(keysTaken)" -ge "$2" ] && return; sleep 0.1; done
    fail "the game took $(keysTaken) keys, not $2"
}
# A phone takes a player's place once the card's names are in.
claim() {
    for _ in $(seq 100); do
        curl -s "${address}state?since=0" | grep -q '"players":\["' && break
        sleep 0.1
    done
    curl -s -d "player=$1" "${address}claim" | sed 's/.*"token":"\([0-9a-f]*\)".*/\1/'
}
# A phone's request once the game is at that player's bet form, ready for it.
phone() {
    local token=$1 what=$2 body=$3
    for _ in $(seq 300); do
        curl -s -H "X-Phone: $token" "${address}state?since=0" | grep -q '"canBet":true' && break
        sleep 0.1
    done
    [ "$(status_of -H "X-Phone: $token" -d "$body" "${address}$what")" = 200 ] || fail "the phone's $what was refused"
}

typeAndWait 'nc' 2
typeAndWait '  ' 4
typeAndWait $'1\n2\nann\nbob\n' 14
ann=$(claim 1) bob=$(claim 2)
[ ${#ann} = 32 ] && [ ${#bob} = 32 ] || fail "the phones could not take their players"
[ "$(status_of -d player=1 "${address}claim")" = 409 ] || fail "a second phone took ann's place"
typeAndWait 'v ' 16
typeAndWait 'n' 17
phone "$ann" bet 'amount=5&horse=7&type=w'
phone "$ann" bet 'amount=2.50&horse=1&type=p'
phone "$ann" done ''
phone "$bob" bet 'amount=10&horse=3&type=s'
phone "$bob" done ''
# Ann's two bets and her end, bob's bet and his: 6 + 6 + 1 + 3 + 1 keys.
for _ in $(seq 300); do [ "$(keysTaken)" -ge 34 ] && break; sleep 0.1; done
typeAndWait ' ' 35
typeAndWait '  ' 37
typeAndWait 'n' 38
typeAndWait ' ' 39
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$work/errors")"

# The same keys at the same time of day and date, as the journal keeps them.
keys=$'nc  1\n2\nann\nbob\nv n5\n7\nw\n2.50\n1\np\n\n10\n3\ns\n\n   n '
time=$(awk '$1 == "time" {print $2; exit}' "$folder/journal.hbj")
date=$(awk '$1 == "date" {print $2; exit}' "$folder/journal.hbj")
[ -n "$time" ] && [ -n "$date" ] || fail "the journal has no time or date"
mkdir "$work/sim" && touch "$work/sim/hoofbeat"
(cd "$work/sim" && printf '%s' "$keys" | "$sim" --time "$time" --date "$date" --keys - --trace /dev/null) ||
    fail "hoofbeat-sim failed"
for file in horses.dat players.dat; do
    cmp "$folder/$file" "$work/sim/$file" || fail "$file is not hoofbeat-sim's"
done

# Closing the game's window ends the game even with the party's window open.
rm -f "$folder/journal.hbj" "$folder"/*.dat
start_game
sleep 2
xdotool windowclose "$window" 2>/dev/null || xdotool windowkill "$window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "closing the game's window ended it with status $status"
echo "party_test: ok"
