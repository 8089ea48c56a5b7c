#!/usr/bin/env bash
# Builds the Debian package from the ci build, installs it with apt-get,
# starts the installed game under a virtual X display until its first screen
# shows (a screenshot with lit pixels), and removes the package again.
#   tests/package-test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' hoofbeat 2>/dev/null | grep -q "install ok installed"; then
        "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 remove -y -qq hoofbeat >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/hoofbeat_*.deb)
contents=$(dpkg-deb --contents "$deb")
for file in bin/hoofbeat share/applications/hoofbeat.desktop share/icons/hicolor/64x64/apps/hoofbeat.png \
    bin/hoofbeat-term share/man/man6/hoofbeat.6; do
    grep -q "\./usr/$file\$" <<<"$contents" || { echo "the package lacks /usr/$file"; exit 1; }
done
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
desktop-file-validate /usr/share/applications/hoofbeat.desktop
/usr/bin/hoofbeat --version

# A display of its own, free of the others on this machine.
display=:$(( 100 + RANDOM % 800 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$work" && exec /usr/bin/hoofbeat) 2>"$work/game.log" &
game_pid=$!
# The first screen: the title box and its question, in lit pixels.
lit=0
for _ in $(seq 100); do
    sleep 0.1
    import -display "$display" -window root "$work/screen.png" 2>/dev/null || continue
    lit=$(convert "$work/screen.png" -threshold 10% -format '%[fx:int(mean*w*h)]' info:)
    [ "$lit" -gt 1000 ] && break
done
kill -0 "$game_pid"
[ "$lit" -gt 1000 ] || { echo "no first screen (lit pixels: $lit)"; cat "$work/game.log"; exit 1; }
[ -f "$work/data/hoofbeat/hoofbeat" ] || { echo "the installed game made no game folder"; exit 1; }
# Told to terminate, it ends with the conventional status.
kill "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 143 ] || { echo "the game ended with status $status on SIGTERM, not 143"; cat "$work/game.log"; exit 1; }
echo "installed game showed its first screen ($lit lit pixels); files in \$XDG_DATA_HOME/hoofbeat"
