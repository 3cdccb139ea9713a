#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built viewer natively on Wayland and checks that it shows its
# main window there.  The compositor is a headless weston (no screen, no
# input) on a socket of its own in a private runtime folder; the viewer runs
# with QT_QPA_PLATFORM=wayland and no X display to fall back on.
#
# What shows it runs on Wayland and shows its window:
# - Qt's Wayland client library is mapped into the viewer's process (from
#   the qt6-wayland package, which the Debian package recommends);
# - the protocol listing of WAYLAND_DEBUG=client: the viewer makes a toplevel
#   window titled Lumetra2 with the desktop entry's app id, acknowledges the
#   compositor's configure and attaches a buffer of pixels to its surface;
# - a screenshot of the compositor's output (weston-screenshooter, which
#   needs weston's --debug) holds the graph's white plot area.
# Nothing can give a headless weston input, so the viewer cannot be closed
# from its window: it is sent SIGTERM, as a session does at its end, and must
# end of that signal, not of a crash, before the compositor is stopped.
#
#   scripts/wayland-check.sh [path/to/lumetra2 [screenshot.png]]
set -eu
viewer=$(realpath "${1:-build/lumetra2}")
keep_shot=${2:-}
work=$(mktemp -d /tmp/lumetra2-wayland.XXXXXX)
weston_pid="" viewer_pid=""

cleanup() {
    [ -z "$viewer_pid" ] || kill -KILL "$viewer_pid" 2>/dev/null || true
    [ -z "$weston_pid" ] || { kill -TERM "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wayland: FAILED: $*"
    for log in weston.log viewer.log; do
        [ -s "$work/$log" ] && { echo "--- $log (last lines)"; tail -n 15 "$work/$log"; }
    done
    exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
within() {
    seconds=$1; shift
    tries=$((seconds * 5))
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}
alive() { kill -0 "$viewer_pid" 2>/dev/null; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=lumetra2-check
unset DISPLAY

weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --no-config --debug \
       --socket="$WAYLAND_DISPLAY" --log="$work/weston.log" > /dev/null 2>&1 &
weston_pid=$!
within 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not open its socket"

QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$viewer" > /dev/null 2> "$work/viewer.log" &
viewer_pid=$!

# The main window's surface, once a buffer is attached to it after the first
# configure was acknowledged: the window is on the compositor's screen.
main_window_shown() {
    awk '
        /get_xdg_surface\(new id xdg_surface@/ {
            match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART, RLENGTH)
            match($0, /wl_surface@[0-9]+\)/); surface_of[xs] = substr($0, RSTART, RLENGTH - 1)
        }
        /\.get_toplevel\(new id xdg_toplevel@/ {
            match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART, RLENGTH)
            match($0, /xdg_toplevel@[0-9]+\)/); xdg_of[substr($0, RSTART, RLENGTH - 1)] = xs
        }
        /xdg_toplevel@[0-9]+\.set_title\("Lumetra2"\)/ {
            match($0, /xdg_toplevel@[0-9]+/); main = xdg_of[substr($0, RSTART, RLENGTH)]
        }
        /xdg_toplevel@[0-9]+\.set_app_id\("lumetra2"\)/ { app_id = 1 }
        main != "" && index($0, "-> " main ".ack_configure(") { acked = 1 }
        acked && index($0, "-> " surface_of[main] ".attach(wl_buffer@") { shown = 1 }
        END { exit !(shown && app_id) }
    ' "$work/viewer.log"
}
within 60 main_window_shown || { alive || fail "the viewer ended"; fail "no main window on the compositor"; }
grep -q "libQt6WaylandClient" "/proc/$viewer_pid/maps" || fail "Qt's Wayland client library is not loaded"
! grep "^lumetra2:" "$work/viewer.log" || fail "the viewer complained"

# The screenshot shows the window once the compositor has drawn it.
white_pixels() {
    convert "$1" -format %c histogram:info:- | awk '/#FFFFFF / { sub(":", "", $1); n += $1 } END { print n + 0 }'
}
window_on_screen() {
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter > /dev/null 2>&1) || return 1
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null) || return 1
    [ "$(white_pixels "$shot")" -gt 100000 ]
}
within 30 window_on_screen || fail "the screenshot does not show the graph's plot area"
[ -z "$keep_shot" ] || cp "$shot" "$keep_shot"

kill -TERM "$viewer_pid"
status=0
{ wait "$viewer_pid"; } 2> /dev/null || status=$?  # without the shell's note "Terminated"
viewer_pid=""
[ "$status" -eq 143 ] || fail "the viewer ended with status $status on SIGTERM (143 expected)"
kill -TERM "$weston_pid"
wait "$weston_pid" || fail "weston ended with status $?"
weston_pid=""
echo "wayland: the viewer ran on Wayland (qt6-wayland) under a headless weston, showed its main window" \
     "(protocol listing, screenshot) and ended on SIGTERM"
