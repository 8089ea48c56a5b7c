#!/usr/bin/env bash
# The Windows build, tested here under Wine, in a Wine prefix of its own that
# is thrown away at the end:
#   1. the cross-build (scripts/windows.sh);
#   2. the portable tests (hoofbeat_portable_tests.exe);
#   3. whole cards played by hoofbeat-sim.exe and by the Linux hoofbeat-sim
#      with the same keys and time, traces and files compared byte for byte,
#      in folders and with journals, transcripts and a resumed game named
#      beyond ASCII; the comparison is shown to fail on a difference planted
#      in a copy;
#   4. the programs' manifests (UTF-8, per-monitor DPI) and the icon's sizes;
#   5. the installer run silently into a folder of its choosing, and again
#      without one, which goes to the same folder; its entry in the list of
#      apps; the installed game started on a virtual display of its own to
#      its first screen, its messages on standard error, the uninstaller
#      refusing while it runs; a journal replayed; the uninstaller run;
#   6. the built game in party mode on loopback: its page under the secret
#      alone, a phone's place and bet.
# Everything runs as a Windows user whose name is beyond ASCII.
#   bash tests/windows-test.sh LINUX_BUILD_DIR     (e.g. build/ci)
# PLANT=1 plants a difference in the real comparison, which must then fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_sim=$(cd "${1:?usage: tests/windows-test.sh LINUX_BUILD_DIR}" && pwd)/hoofbeat-sim
[ -x "$linux_sim" ] || { echo "windows-test: no $linux_sim" >&2; exit 2; }
start=$SECONDS
bash "$root/scripts/windows.sh"
out=$root/build/windows
game=$out/game
setup=$(ls "$out"/HOOFBEAT-*-setup.exe)

work=$(mktemp -d "$out/test-XXXXXX")
xvfb_pid=""
game_pid=""
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# Wine keeps Windows file names in the Unix locale's character set, and the
# tests use names beyond ASCII: a locale without UTF-8 (POSIX, say) cannot hold them.
export LC_ALL=C.UTF-8
# Wine names its user after USER: a name that no narrow code page holds
# whole, so the profile, %LOCALAPPDATA% and %TEMP% are named beyond ASCII.
export USER='Ünïcødé名前'
names="ünï 名前"
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
step() { echo "windows-test: $* ($((SECONDS - start)) s)"; }
# The game started in the background, and Wine with it.
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    wineserver -k 2>/dev/null || true
    wineserver -w
}
fail() {
    echo "windows-test: FAILED: $*" >&2
    exit 1
}
wineboot --init >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
[ -d "$drive/users/$USER" ] || fail "Wine made no profile folder for the user $USER"

step "the portable tests under Wine"
(cd "$work" && wine "$game/tests/hoofbeat_portable_tests.exe" --gtest_brief=1) >"$work/tests.log" 2>&1 ||
    { cat "$work/tests.log"; fail "portable tests"; }
grep -E '^\[  PASSED  \]' "$work/tests.log"

step "whole cards: hoofbeat-sim.exe against the Linux hoofbeat-sim"
# name | key variant (bench/whole-card-keys.sh) | races players | options
cards=(
    "r10p10-c-view||10 10|--time 1234.5 --journal jöurnal-名前.hbj --transcript trånscript-名前.txt"
    "r10p10-h-printed|DISPLAY=h FORM=p1 RECORD=y|10 10|--time 0"
    "r1p10-h-view|DISPLAY=h|1 10|--time 50000 --date 02-29-2000 --frames frames"
    "r2p10-c-printer-fails|FORM=p2 RECORD=y RECORD_RESTARTS=2|2 10|--printer-fail 20,80,136"
    "r3p4-c-printed-frames|FORM=p1 RECORD=y|3 4|--time 3600 --frames frames"
)
play() {  # SIDE SIM...
    local side=$1 name variant size options
    shift
    for card in "${cards[@]}"; do
        IFS='|' read -r name variant size options <<<"$card"
        local dir="$work/$side/$name $names"
        mkdir -p "$dir"
        touch "$dir/hoofbeat" "$dir/hoofbeat.exe"
        # shellcheck disable=SC2086
        env $variant bash "$root/bench/whole-card-keys.sh" $size >"$dir/keys"
        local status=0
        # shellcheck disable=SC2086
        (cd "$dir" && "$@" --keys keys $options >trace.jsonl 2>stderr.txt) || status=$?
        echo "$status" >"$dir/status"
        rm "$dir/keys"
    done
}
# A game cut short and resumed, its journal and keys named beyond ASCII:
# the first part's journal, then the resumed game's, in the same file.
resume() {  # SIDE SIM...
    local side=$1
    shift
    local dir="$work/$side/r2p3-h-resumed $names"
    mkdir -p "$dir"
    touch "$dir/hoofbeat" "$dir/hoofbeat.exe"
    DISPLAY=h bash "$root/bench/whole-card-keys.sh" 2 3 >"$work/$side-whole.keys"
    head -c 40 "$work/$side-whole.keys" >"$dir/kéys 1"
    tail -c +41 "$work/$side-whole.keys" >"$dir/kéys 2"
    local status=0
    (cd "$dir" && "$@" --time 777 --keys "kéys 1" --journal "jöurnal 名前.hbj" --no-trace 2>stderr-1.txt) || status=$?
    echo "$status" >"$dir/status-1"
    status=0
    (cd "$dir" && "$@" --resume "jöurnal 名前.hbj" --keys "kéys 2" --journal "jöurnal 名前.hbj" \
        --trace "tråce 名前.jsonl" 2>stderr-2.txt) || status=$?
    echo "$status" >"$dir/status"
}
play linux "$linux_sim"
resume linux "$linux_sim"
cp "$game/hoofbeat-sim.exe" "$work/hoofbeat-sim.exe"
play windows wine "$work/hoofbeat-sim.exe"
resume windows wine "$work/hoofbeat-sim.exe"
wineserver -w
cards+=("r2p3-h-resumed")

# Every file of every card the same, byte for byte; one line a card.
compare() {  # LINUX_SIDE WINDOWS_SIDE
    local differ=0 name
    for card in "${cards[@]}"; do
        name=${card%%|*}
        local a="$work/$1/$name $names" b="$work/$2/$name $names"
        if diff -r "$a" "$b" >/dev/null; then
            printf '  same       %-26s %s\n' "$name" "$(cd "$a" && find . -type f | wc -l) files, trace $(cat "$a"/*.jsonl | wc -c) bytes, exit $(cat "$a/status")"
        else
            printf '  DIFFERENT  %-26s %s\n' "$name" "$(diff -rq "$a" "$b" | sed 's|'"$work"'/||g' | tr '\n' ' ')"
            differ=1
        fi
    done
    return "$differ"
}
for card in "${cards[@]}"; do
    name=${card%%|*}
    grep -q '"ev":"beep"' "$work/linux/$name $names"/*.jsonl && fail "$name: the keys are out of step with the game"
    [ "$(cat "$work/linux/$name $names/status")" = 0 ] || fail "$name: the Linux run did not end normally"
done
resumed="$work/windows/r2p3-h-resumed $names"
[ "$(cat "$resumed/status-1")" = 3 ] && [ -s "$resumed/jöurnal 名前.hbj" ] && [ -s "$resumed/tråce 名前.jsonl" ] ||
    fail "hoofbeat-sim.exe did not keep and resume a journal named beyond ASCII: $(cat "$resumed"/stderr-*.txt)"
[ -s "$work/windows/${cards[0]%%|*} $names/jöurnal-名前.hbj" ] || fail "hoofbeat-sim.exe wrote no jöurnal-名前.hbj"
# A difference of one byte, planted in a copy, is caught.
cp -r "$work/windows" "$work/planted"
printf 'x' | dd of="$work/planted/${cards[0]%%|*} $names/players.dat" bs=1 seek=40 conv=notrunc status=none
if compare linux planted >/dev/null; then fail "the comparison missed a planted difference"; fi
echo "  a difference planted in a copy of players.dat is caught"
if [ "${PLANT:-0}" = 1 ]; then
    printf 'x' | dd of="$work/windows/${cards[0]%%|*} $names/trace.jsonl" bs=1 seek=100 conv=notrunc status=none
fi
compare linux windows || fail "hoofbeat-sim.exe plays differently from the Linux hoofbeat-sim"

step "the manifests and the icon"
# The manifests are text in the programs' resources, stripped or not.
grep -q 'PerMonitorV2' "$out/installer/hoofbeat.exe" || fail "hoofbeat.exe declares no per-monitor DPI awareness"
for program in "$out/installer/hoofbeat.exe" "$game/hoofbeat-sim.exe"; do
    grep -q '<activeCodePage[^>]*>UTF-8<' "$program" || fail "$(basename "$program") has no UTF-8 manifest"
done
sizes=$(identify -format '%wx%h %[opaque]\n' "$game/hoofbeat.ico" | sort -n | tr '\nA-Z' ' a-z')
[ "$sizes" = "16x16 false 32x32 false 48x48 false 256x256 false " ] ||
    fail "the icon holds $sizes, not 16, 32, 48 and 256 pixels each with a transparent background"
echo "  UTF-8 and per-monitor DPI manifests; icon of $sizes"
# Stripped for the installer, with the symbols apart.
[ "$(stat -c %s "$out/installer/hoofbeat.exe")" -lt "$(stat -c %s "$game/hoofbeat.exe")" ] &&
    [ -s "$out/symbols/hoofbeat.exe.debug" ] || fail "the installer's hoofbeat.exe is not stripped, its symbols kept"

step "the installer, run silently, twice"
# The first time into a folder of its own, named beyond ASCII; the second
# without /D, which goes where the first went.
wine "$setup" /S '/D=C:\Spiele-ünï\HOOFBEAT'
wineserver -w
installed_windows='C:\Spiele-ünï\HOOFBEAT'
installed=$drive/Spiele-ünï/HOOFBEAT
for file in bin/hoofbeat.exe bin/SDL2.dll share/applications/hoofbeat.desktop README.txt COPYING.txt uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer put no $file in place"
done
[ "$(stat -c %s "$installed/README.txt")" -lt 8000 ] || fail "the installed README.txt is not the short one for Windows"
rm "$installed/README.txt"
wine "$setup" /S
wineserver -w
[ ! -e "$drive/Program Files/HOOFBEAT" ] || fail "a second install went to Program Files, not where the first went"
[ -f "$installed/README.txt" ] || fail "a second install did not renew the first"
shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/HOOFBEAT.lnk
[ -f "$shortcut" ] || fail "the installer made no Start-menu entry"
# The entry in the list of apps, as the registry holds it.
entry=$(awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\HOOFBEAT\]/ { on = 1; next }
    /^\[/ { on = 0 } on' "$WINEPREFIX/system.reg")
for value in '"DisplayName"="HOOFBEAT"' '"Publisher"="HOOFBEAT developers"' '"DisplayVersion"="[0-9.]*"' \
    '"InstallLocation"="C:\\\\Spiele-.*\\\\HOOFBEAT"' '"EstimatedSize"=dword:0000[0-9a-f]*' '"QuietUninstallString"='; do
    grep -q "^$value" <<<"$entry" || { echo "$entry"; fail "the list of apps' entry lacks $value"; }
done
size=$(sed -n 's/^"EstimatedSize"=dword://p' <<<"$entry")
[ $((16#$size)) -gt 1000 ] || fail "the list of apps' entry gives the size $((16#$size)) KB"
echo "  installed in $installed_windows both times; listed by HOOFBEAT developers, $((16#$size)) KB"

step "the installed game on a virtual display"
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display_number || fail "the virtual display did not start"
exec {display_fd}<&-
export DISPLAY=:$display_number SDL_AUDIODRIVER=dummy
(cd "$work" && exec wine "$installed_windows\\bin\\hoofbeat.exe") >"$work/game.log" 2>&1 &
game_pid=$!
# The first screen: the title box and its question, in lit pixels, the
# same two looks running once the game has drawn it all.
lit=0
before=-1
for _ in $(seq 120); do
    sleep 0.5
    import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null || continue
    lit=$(convert "$work/screen.png" -threshold 10% -format '%[fx:int(mean*w*h)]' info:)
    [ "$lit" -gt 1000 ] && [ "$lit" = "$before" ] && break
    before=$lit
done
[ "$lit" -gt 1000 ] || { cat "$work/game.log"; fail "no first screen (lit pixels: $lit)"; }
kill -0 "$game_pid" || fail "the game ended by itself"
cp "$work/screen.png" "$out/installed-first-screen.png"
players_folder=$drive/users/$USER/AppData/Local/HOOFBEAT
[ -f "$players_folder/hoofbeat.exe" ] ||
    fail "the installed game made no %LOCALAPPDATA%\\HOOFBEAT with its probe file for the user $USER"
echo "  first screen shown ($lit lit pixels, $out/installed-first-screen.png); files in %LOCALAPPDATA%\\HOOFBEAT of $USER"
# While it runs the uninstaller refuses (run in place, so that it ends when
# it has decided) and leaves everything.
status=0
wine "$installed/uninstall.exe" /S "_?=$installed_windows" || status=$?
[ "$status" = 2 ] || fail "the uninstaller ended with status $status while the game ran, not 2"
[ -f "$installed/bin/hoofbeat.exe" ] && [ -f "$installed/bin/SDL2.dll" ] && [ -f "$installed/uninstall.exe" ] ||
    fail "the uninstaller took files while the game ran"
grep -q '"DisplayName"="HOOFBEAT"' "$WINEPREFIX/system.reg" || fail "the uninstaller took the entry while the game ran"
# And an install over it refuses likewise, leaving the running one as it is.
before=$(stat -c %Y "$installed/bin/hoofbeat.exe")
status=0
wine "$setup" /S || status=$?
[ "$status" = 2 ] || fail "the installer ended with status $status over the running game, not 2"
[ "$(stat -c %Y "$installed/bin/hoofbeat.exe")" = "$before" ] || fail "the installer replaced the running game"
echo "  the uninstaller and the installer refuse while the game runs"
stop_game
touch "$players_folder/players.dat"

step "the installed game replays a journal of hoofbeat-sim.exe"
# It replays in a scratch folder that it marks with its own program file,
# under the user's %TEMP%; the journal and its folder are named beyond ASCII.
replay_dir="$work/replay $names"
mkdir "$replay_dir" && touch "$replay_dir/hoofbeat.exe"
printf 'nc' >"$replay_dir/keys"
status=0
(cd "$replay_dir" && wine "$work/hoofbeat-sim.exe" --keys keys --journal "jöurnal 名前.hbj" --no-trace) || status=$?
[ "$status" = 3 ] || fail "hoofbeat-sim.exe ended a journal's run with status $status, not 3"
(cd "$replay_dir" && exec timeout 120 wine "$installed_windows\\bin\\hoofbeat.exe" --replay "jöurnal 名前.hbj") \
    >"$work/replay.log" 2>&1 &
replay_pid=$!
# An unfinished game's replay ends where its journal does, says why in a
# message box as well, and ends with status 3 once the box is answered.
for _ in $(seq 600); do
    grep -q "the replay stops here" "$work/replay.log" && break
    kill -0 "$replay_pid" 2>/dev/null || break
    sleep 0.1
done
for _ in $(seq 50); do
    kill -0 "$replay_pid" 2>/dev/null || break
    for box in $(xdotool search --name '^HOOFBEAT$' 2>/dev/null); do
        xdotool windowfocus "$box" key Return 2>/dev/null || true
    done
    sleep 0.2
done
status=0
wait "$replay_pid" || status=$?
[ "$status" = 3 ] || { cat "$work/replay.log"; fail "the replay ended with status $status, not 3"; }
grep -q "the replay stops here" "$work/replay.log" || fail "the replay did not say why it stopped"
left=$(find "$drive/users/$USER" -name 'hoofbeat-replay-*')
[ -z "$left" ] || fail "the replay left its scratch folder $left"
echo "  replayed jöurnal 名前.hbj to its end; no scratch folder left"
wineserver -w

step "the installed game's messages in the console it was started from"
# A console of Wine's own, on a pseudo-terminal; what it draws is stripped
# of its escape sequences and blanks. Wine hands a desktop program the
# console's handles itself, so this holds the messages' way there, not the
# attaching that Windows needs (parent_console_windows.cpp).
console() {
    timeout 60 script -qc "wine cmd /c \"$installed_windows\\bin\\hoofbeat.exe\" $1" /dev/null </dev/null |
        sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d ' \r'
}
console --version | grep -q '^hoofbeat[0-9.]*$' || fail "hoofbeat.exe --version shows nothing in its console"
console --bogus | grep -q '^hoofbeat:unknownoption--bogus$' ||
    fail "hoofbeat.exe's standard error does not reach its console"
wineserver -w
echo "  --version and standard error reach the console"

step "the uninstaller, run silently"
wine "$installed/uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
[ ! -e "$installed/bin/hoofbeat.exe" ] || fail "the uninstaller left hoofbeat.exe"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
[ -f "$players_folder/players.dat" ] || fail "the uninstaller took the player's files"
! grep -q '"DisplayName"="HOOFBEAT"' "$WINEPREFIX/system.reg" || fail "the uninstaller left the list of apps' entry"
echo "  the game is gone; the player's files are kept"

step "party mode in the built game, on loopback"
# A game of one player that hoofbeat-sim.exe leaves at her bet form, taken
# up by the window with --party: its window and the party's; the page under
# the game's secret alone; a phone takes her place and its bet is typed.
party_dir="$work/party $names"
mkdir "$party_dir" && cp "$game/hoofbeat.exe" "$game/SDL2.dll" "$party_dir/"
printf 'nc  1\n1\nann\nv n' >"$party_dir/keys"
status=0
(cd "$party_dir" && wine "$work/hoofbeat-sim.exe" --keys keys --journal journal.hbj --no-trace) || status=$?
[ "$status" = 3 ] || fail "hoofbeat-sim.exe ended the party's first part with status $status, not 3"
(cd "$party_dir" && exec wine hoofbeat.exe --party --party-address 127.0.0.1 --resume) >"$work/party.log" 2>&1 &
game_pid=$!
address=""
for _ in $(seq 300); do
    address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/p/[0-9a-f]\{32\}/' "$work/party.log" || true)
    [ -n "$address" ] && xdotool search --name '^HOOFBEAT$' >/dev/null 2>&1 &&
        xdotool search --name '^HOOFBEAT party$' >/dev/null 2>&1 && break
    sleep 0.1
done
[ -n "$address" ] || { cat "$work/party.log"; fail "the party showed no address"; }
xdotool search --name '^HOOFBEAT party$' >/dev/null 2>&1 || fail "the party's window did not open"
base=${address%/p/*}
status_of() { curl -s -o /dev/null -w '%{http_code}' "$@"; }
[ "$(status_of "$address")" = 200 ] || fail "the phone's page was not served at $address"
[ "$(status_of "$base/")" = 403 ] || fail "a request without the secret was not refused"
[ "$(status_of "$base/p/$(printf '0%.0s' $(seq 32))/")" = 403 ] || fail "a request with a wrong secret was not refused"
for _ in $(seq 100); do curl -s "${address}state?since=0" | grep -q '"players":\["ann"\]' && break; sleep 0.1; done
token=$(curl -s -d player=1 "${address}claim" | sed -n 's/.*"token":"\([0-9a-f]\{32\}\)".*/\1/p')
[ -n "$token" ] || fail "a phone could not take ann's place"
[ "$(status_of -d player=1 "${address}claim")" = 409 ] || fail "a second phone took ann's place"
for _ in $(seq 100); do curl -s -H "X-Phone: $token" "${address}state?since=0" | grep -q '"canBet":true' && break; sleep 0.1; done
[ "$(status_of -H "X-Phone: $token" -d 'amount=5&horse=7&type=w' "${address}bet")" = 200 ] || fail "ann's phone's bet was refused"
# Her bet as the keys that follow the first part's in the journal: 5, Enter, 7, Enter, w, Enter.
typed=""
for _ in $(seq 100); do
    typed=$(grep '^key ' "$party_dir/journal.hbj" | tail -n 6 | awk '{printf "%s ", $3}')
    [ "$typed" = "35 0d 37 0d 77 0d " ] && break
    sleep 0.1
done
[ "$typed" = "35 0d 37 0d 77 0d " ] || fail "the phone's bet reached the game as the keys $typed"
import -display "$DISPLAY" -window root "$out/party-windows.png" 2>/dev/null || true
stop_game
echo "  the page served under its secret, refused without it; a phone's bet typed ($out/party-windows.png)"

step "passed"
