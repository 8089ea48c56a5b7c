# Sourced by the window's tests: an X server of the test's own, without a
# window manager, on a display number it picks itself, so that no other
# display on the machine matters. The test defines fail and kills xvfb_pid
# when it ends.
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
