# Sourced by the window's tests: the test's own folder, and an X server of
# its own, without a window manager, on a display number it picks itself, so
# that no other display on the machine matters.

# Checks the tools, makes the folder `work` (FOLDER.XXXXXX here) and defines
# fail, whose messages begin with NAME; at the end the game (game_pid), the
# X server (xvfb_pid) and whatever the test's stop_more stops are stopped and
# the folder removed.
#   begin_window_test NAME FOLDER TOOL...
begin_window_test() {
    test_name=$1
    local folder=$2 tool
    shift 2
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$0: needs $tool (bash scripts/install-deps.sh test)" >&2; exit 1; }
    done
    work=$(mktemp -d "$PWD/$folder.XXXXXX")
    xvfb_pid="" game_pid=""
    trap end_window_test EXIT
}
end_window_test() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    if declare -F stop_more >/dev/null; then stop_more; fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
fail() {
    echo "$test_name: $*" >&2
    exit 1
}

#   start_private_display WORK [WIDTHxHEIGHT]
start_private_display() {
    local work=$1 size=${2:-1600x900}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
