# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program in a real X server
# (tests/e2e/run.sh, tests/monkey/run.sh): start_x_display starts an Xvfb of
# its own and openbox on it (a window manager draws the close box and gives
# dialogs the focus), and points DISPLAY at it; expect_clean_exit waits for
# the viewer to end.  The caller provides $work (for the logs), the array
# pids (killed at its exit) and fail.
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

# Waits up to 10 s for the viewer PID to end after WHAT (a user's way of
# quitting it), and fails unless it ended with status 0.
expect_clean_exit() {
    local pid=$1 what=$2 status
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the viewer is still running after $what"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "$what ended the viewer with status $status, not 0"
}
