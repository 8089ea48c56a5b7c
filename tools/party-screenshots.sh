#!/usr/bin/env bash
# Takes the README's pictures of party mode: the window with the party's
# address and QR code beside it at the first player's bet form, and that
# player's phone there, on a virtual display of its own.
#   tools/party-screenshots.sh BUILD_DIR DOCS_DIR
# Needs Xvfb, xdotool, ImageMagick's import, and tests/web's node modules.
set -euo pipefail
build=$(realpath "$1")
docs=$(realpath "$2")
root=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1600x900x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
pids+=("$xvfb")
read -r -t 20 number <&3
export DISPLAY=:$number SDL_AUDIODRIVER=dummy

cp "$build/hoofbeat" "$work/hoofbeat"
(cd "$work" && exec ./hoofbeat --party --party-address 127.0.0.1 >"$work/out.txt" 2>/dev/null) &
pids+=($!)
game="" party=""
for _ in $(seq 100); do
    game=$(xdotool search --name '^HOOFBEAT$' 2>/dev/null | head -1 || true)
    party=$(xdotool search --name '^HOOFBEAT party$' 2>/dev/null | head -1 || true)
    [ -n "$game" ] && [ -n "$party" ] && break
    sleep 0.1
done
address=$(grep -o 'http://[^ ]*' "$work/out.txt")
sleep 20  # the opening tune, to the first question
# A new champion file, the colour display, one race, two players, the card
# viewed, no printed record: the first player's bet form.
xdotool windowfocus "$game"
keys() { xdotool type --window "$game" --delay 60 "$1"; }
enter() { xdotool key --window "$game" Return; }
keys n; sleep 1; keys c; sleep 4; keys ' '; sleep 2; keys ' '; sleep 3
keys 1; enter; keys 2; enter; keys ann; enter; keys bob; enter; sleep 2
node "$root/tools/party-phone-screenshot.mjs" "$address" 1 "$docs/party-phone.png" &
phone=$!
sleep 3
keys v; sleep 3; keys ' '; sleep 2; keys n
wait "$phone"
sleep 1
import -window root -crop 1590x880+0+0 "$docs/party-window.png"
echo "party-screenshots: $docs/party-window.png and $docs/party-phone.png"
