#!/usr/bin/env bash
# The window with --speak on an X server of its own, against a
# speech-dispatcher of its own whose output module writes each message it is
# asked to say as a line of a file:
#   whole-card: a card of one race played through; the lines said are the
#     words of hoofbeat-sim --transcript for the same game (its journal), in
#     order;
#   cut-short: with each message taking seconds to say, a key typed cuts
#     short what is being said and drops what waits, but its own answer is
#     said;
#   repeat-keys: F2 says the last line again, F3 the question in full;
#   missing, stalls, dies: no service, one that stops answering, one killed
#     mid-card: said once in the window's title and on standard error, and
#     the game plays on; without --speak the speech library is not even
#     loaded (missing).
#   bash tests/window/speech_test.sh CASE PATH/TO/hoofbeat PATH/TO/hoofbeat-sim
set -euo pipefail
. "$(dirname "$0")/private_display.sh"
case_name=$1 game=$(realpath "$2") sim=$(realpath "$3")
begin_window_test "$case_name" speech-test Xvfb xdotool speech-dispatcher
speechd_pid=""
# The speech service too, woken first if the test stopped it.
stop_more() {
    [ -n "$speechd_pid" ] || return 0
    kill -CONT "$speechd_pid" 2>/dev/null || true
    kill "$speechd_pid" 2>/dev/null || true
    wait "$speechd_pid" 2>/dev/null || true
}

spoken=$work/spoken.txt
# The service's configuration, its socket and its module in the test's folder;
# its sound goes nowhere (libao's null driver), the module writes the text.
startSpeechDispatcher() {  # SECONDS_EACH_MESSAGE_TAKES
    mkdir -p "$work/speechd/modules" "$work/speechd/log" "$work/run"
    cat >"$work/speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
LogLevel 3
DefaultLanguage "en"
AudioOutputMethod "libao"
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
LanguageDefaultModule "en" "generic"
EOF
    cat >"$work/speechd/modules/generic.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken; sleep $1"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "test"
EOF
    echo "default_driver=null" >"$work/.libao"
    HOME=$work XDG_RUNTIME_DIR=$work/run speech-dispatcher -s -t 0 -C "$work/speechd" -S "$work/speechd.sock" \
        -c unix_socket -L "$work/speechd/log" -P "$work/speechd.pid" >"$work/speechd.out" 2>&1 &
    speechd_pid=$!
    for _ in $(seq 100); do [ -S "$work/speechd.sock" ] && return; sleep 0.1; done
    fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"
}
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
# Without a service where it points, none is started in its place.
export SPEECHD_CMD=/bin/false

start_private_display "$work" 1280x800
unset HOOFBEAT_SPEAK

folder=$work/game
mkdir "$folder"
cp "$game" "$folder/hoofbeat"
startGame() {  # [plain]: without --speak
    local options=(--speak)
    [ "${1:-}" != plain ] || options=()
    "$folder/hoofbeat" "${options[@]}" >"$work/out" 2>"$work/errors" &
    game_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^HOOFBEAT' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window came: $(cat "$work/errors")"
    xdotool windowfocus "$window"
}
heardCount() {
    if [ -f "$spoken" ]; then grep -cF -- "$1" "$spoken" || true; else echo 0; fi
}
# Waits until COUNT lines said hold TEXT, and what follows them has been said.
waitToHear() {  # TEXT [COUNT]
    local count=${2:-1}
    for _ in $(seq 900); do
        if [ "$(heardCount "$1")" -ge "$count" ]; then
            local size=-1
            while [ "$size" != "$(stat -c %s "$spoken")" ]; do
                size=$(stat -c %s "$spoken")
                sleep 0.4
            done
            return
        fi
        sleep 0.1
    done
    fail "never heard '$1' $count times; heard: $(cat "$spoken" 2>/dev/null)"
}
keysTaken() { { grep '^key ' "$folder/journal.hbj" 2>/dev/null || true; } | wc -l; }
typeKeys() {  # TEXT, with \n for Enter
    local text=$1
    # Slowly enough for each echo to be said before the next key cuts short.
    while [[ $text == *$'\n'* ]]; do
        [ -n "${text%%$'\n'*}" ] && xdotool type --delay 150 "${text%%$'\n'*}" && sleep 0.3
        xdotool key Return
        text=${text#*$'\n'}
    done
    [ -z "$text" ] || xdotool type --delay 150 "$text"
}
# The game takes keys however its speech fares (the title's music plays
# for some seconds between the first questions and the next).
expectKeysTaken() {  # COUNT
    for _ in $(seq 600); do [ "$(keysTaken)" -ge "$1" ] && return; sleep 0.1; done
    fail "the game took $(keysTaken) keys, not $1"
}
waitForTitle() {  # TITLE
    for _ in $(seq 100); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return
        sleep 0.1
    done
    fail "the window's title is '$(xdotool getwindowname "$window")', not '$1'"
}
# One line on standard error, once, and the game still playing.
expectToldOnce() {  # PROBLEM
    waitForTitle "HOOFBEAT - no speech"
    local said
    said=$(cat "$work/errors")
    [[ $said == "hoofbeat: no speech: $1"*"; the game goes on silently" && $said != *$'\n'* ]] ||
        fail "standard error: '$said', not the one line of '$1'"
}
speechLibraryLoaded() { grep -c libspeechd "/proc/$game_pid/maps" || true; }
closeGame() {
    xdotool windowclose "$window"
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$work/errors")"
}
# The words of a text, one a line, without the marks a voice does not say.
words() { tr -cs "[:alnum:]'" '\n' <"$1" | sed '/^$/d'; }

case $case_name in
whole-card)
    startSpeechDispatcher 0
    startGame
    # Each answer once its question has been said; the race is heard through.
    steps=(
        "CHAMPION DATA FILE|1|n" "WHICH TYPE OF GRAPHICS|1|c" "HIT ANY KEY TO CONTINUE !|1| "
        "HIT ANY KEY TO CONTINUE !|2| " "HOW MANY RACES|1|1"$'\n' "HOW MANY PLAYERS|1|1"$'\n'
        "ENTER NAME OF PLAYER|1|ann"$'\n' "to view listing|1|v" "BEGIN ENTERING BETS|1| "
        "PRINTED RECORD OF BETS|1|n" "dollar amount:|1|2"$'\n' "horse number:|1|3"$'\n'
        "type of bet|2|w"$'\n' "dollar?|1|"$'\n' "BEGIN RACE|1| " "Race over|1|" "HIT ANY KEY TO CONTINUE .|1| "
        "CHAMPION BETTORS|1|y" "HIT ANY KEY TO CONTINUE !|3| "
    )
    for step in "${steps[@]}"; do
        IFS='|' read -r -d '' text count keys <<<"$step" || true
        keys=${keys%$'\n'}
        waitToHear "$text" "$count"
        [ -z "$keys" ] || typeKeys "$keys"
    done
    waitToHear "HIT ANY KEY TO EXIT THE GAME"
    closeGame
    [ ! -s "$work/errors" ] || fail "standard error: $(cat "$work/errors")"
    # The same game on the virtual machine, from the window's journal.
    mkdir "$work/sim"
    touch "$work/sim/hoofbeat"
    cp "$folder/journal.hbj" "$work/sim/"
    status=0
    (cd "$work/sim" && "$sim" --resume journal.hbj --keys /dev/null --no-trace --transcript transcript.txt) \
        2>"$work/sim.errors" || status=$?
    [ "$status" = 3 ] || fail "hoofbeat-sim --resume ended with $status: $(cat "$work/sim.errors")"
    words "$work/sim/transcript.txt" >"$work/transcript.words"
    words "$spoken" >"$work/spoken.words"
    [ "$(wc -l <"$work/transcript.words")" -gt 500 ] || fail "the transcript is short: $(cat "$work/sim/transcript.txt")"
    # A typed name is said key by key, so the words are compared as one run of letters.
    if [ "$(tr -d '\n' <"$work/transcript.words")" != "$(tr -d '\n' <"$work/spoken.words")" ]; then
        diff "$work/transcript.words" "$work/spoken.words" | head -n 20 >&2 || true
        fail "the lines said are not the transcript's"
    fi
    ;;
cut-short)
    startSpeechDispatcher 3
    startGame
    waitToHear "CHAMPION DATA FILE"
    typeKeys y
    # The answer, then the rows of the next screen, each taking 3 seconds.
    waitToHear "c for cga"
    typeKeys c
    waitToHear "c, colour"
    for dropped in "h for hercules" "WHICH TYPE OF GRAPHICS"; do
        [ "$(heardCount "$dropped")" = 0 ] || fail "'$dropped' was said after the key: $(cat "$spoken")"
    done
    [ "$(heardCount "y, yes")" = 1 ] || fail "the answer y was not said: $(cat "$spoken")"
    closeGame
    ;;
repeat-keys)
    startSpeechDispatcher 0
    startGame
    for step in "CHAMPION DATA FILE|n" "WHICH TYPE OF GRAPHICS|c"; do
        waitToHear "${step%|*}"
        typeKeys "${step#*|}"
    done
    [ "$(speechLibraryLoaded)" -gt 0 ] || fail "with --speak the game did not load libspeechd"
    waitToHear "HIT ANY KEY TO CONTINUE !"
    typeKeys " "
    waitToHear "HIT ANY KEY TO CONTINUE !" 2
    typeKeys " "
    waitToHear "HOW MANY RACES"
    typeKeys 1
    waitToHear "HOW MANY RACES"
    xdotool key F2
    waitToHear "HOW MANY RACES DO YOU WANT ON THE RACING CARD ? (1 to 10) 1"
    typeKeys $'\n'
    waitToHear "HOW MANY PLAYERS"
    typeKeys 1$'\n'
    waitToHear "ENTER NAME OF PLAYER"
    typeKeys ann$'\n'
    waitToHear "to view listing"
    typeKeys v
    waitToHear "BEGIN ENTERING BETS"
    typeKeys " "
    waitToHear "PRINTED RECORD OF BETS"
    typeKeys n
    for step in "dollar amount:|2" "horse number:|3" "type of bet|w"; do
        waitToHear "${step%|*}" "$([ "${step%|*}" = "type of bet" ] && echo 2 || echo 1)"
        typeKeys "${step#*|}"$'\n'
    done
    # The second bet's amount, asked briefly: F2 says that again, F3 in full.
    waitToHear "dollar?"
    keys=$(keysTaken)
    xdotool key F2
    waitToHear "dollar?" 2
    xdotool key F3
    waitToHear "dollar amount:" 2
    [ "$(keysTaken)" = "$keys" ] || fail "the game took the repeat keys"
    [ "$(tail -n 1 "$spoken")" = "dollar amount:" ] || fail "F3 said '$(tail -n 1 "$spoken")'"
    closeGame
    ;;
missing)
    startGame plain
    sleep 2
    [ "$(speechLibraryLoaded)" = 0 ] || fail "without --speak the game loaded libspeechd"
    closeGame
    HOOFBEAT_START=new startGame
    expectToldOnce "speech-dispatcher does not answer"
    typeKeys nc
    expectKeysTaken 2
    closeGame
    ;;
stalls | dies)
    startSpeechDispatcher 0
    startGame
    waitToHear "CHAMPION DATA FILE"
    typeKeys n
    waitToHear "WHICH TYPE OF GRAPHICS"
    if [ "$case_name" = stalls ]; then
        kill -STOP "$speechd_pid"
        problem="the speech service does not answer"
    else
        kill -KILL "$speechd_pid"
        wait "$speechd_pid" 2>/dev/null || true
        speechd_pid=""
        problem="the speech service failed"
    fi
    typeKeys "c  1"$'\n'"1"$'\n'
    expectKeysTaken 6
    expectToldOnce "$problem"
    typeKeys "ann"$'\n'
    expectKeysTaken 10
    closeGame
    [ "$(cat "$work/errors" | wc -l)" = 1 ] || fail "said more than once: $(cat "$work/errors")"
    ;;
*)
    fail "no such case"
    ;;
esac
