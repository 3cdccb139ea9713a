# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program in a real X server
# (tests/e2e/run.sh, tests/monkey/run.sh): start_x_display starts an Xvfb of
# its own and openbox on it (a window manager draws the close box and gives
# dialogs the focus), and points DISPLAY at it.  The caller provides $work
# (for the logs), the array pids (killed at its exit) and fail.
start_x_display() {
    Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 1
}
