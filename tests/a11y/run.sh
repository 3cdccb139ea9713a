#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's view of the real viewer: starts a private D-Bus session
# bus, the AT-SPI bus on it, Xvfb with a window manager, tests/a11y/check.py
# (the reader, listening for events first) and lumetra2 with Qt's
# accessibility on; check.py reads the viewer through AT-SPI as Orca does
# while it drives it by keys.  Nothing here touches the
# user's own session: the buses live in the work folder and end with the
# script, as does every process it started (also on failure).  The viewer's
# home and XDG folders point into an empty folder, still empty at the end.
#
#   tests/a11y/run.sh [path/to/lumetra2] [--dump]
#     --dump  also print every tree the check walks
set -u
viewer=$(realpath "${1:-build/lumetra2}")
shift $(($# > 0 ? 1 : 0))
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d /tmp/lumetra2-a11y.XXXXXX)
step_no=0
pids=()   # tests/x_display.sh keeps its children here; cleanup finds them itself
started=$SECONDS

# The processes this run started that are not its children: each one whose
# environment names this run's bus (in the work folder), as the AT-SPI
# registry's does, which the accessibility bus starts on demand and which
# outlives it.  The bus is named only to the programs that use it
# (on_bus), so that no helper of this script is among them.
strays() {
    grep -lzs "^DBUS_SESSION_BUS_ADDRESS=unix:path=$work/" /proc/[0-9]*/environ |
        sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'
}
# Ends the children still running (a child that has been waited for is
# left alone: its number may belong to another process by now) and the
# strays, by their numbers.
cleanup() {
    kill $(jobs -pr) $(strays) 2>/dev/null
    for _ in $(seq 50); do
        [ -z "$(jobs -pr)$(strays)" ] && break
        sleep 0.1
    done
    kill -KILL $(jobs -pr) $(strays) 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

say() { step_no=$((step_no + 1)); echo "a11y: step $step_no: $*"; }
fail() {
    import -window root "$work/failed.png" 2>/dev/null
    echo "a11y: FAIL at step $step_no: $* (logs and screenshot in $work)"
    exit 1
}

# Waits up to $1 tenths of a second for the file $2 to have something in it.
wait_file() {
    for _ in $(seq "$1"); do [ -s "$2" ] && return 0; sleep 0.1; done
    return 1
}

[ -x "$viewer" ] || fail "no viewer at $viewer (build it first: make build)"
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || fail "pyatspi is missing: scripts/install-deps.sh installs it"

# --- A session bus of this run's own: no service is activated on it, so
# nothing but what is started here runs (no dconf writing into the home). ---
say "a private D-Bus session bus"
cat >"$work/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/session.conf" --nofork --print-address=3 3>"$work/bus-address" \
    2>"$work/dbus.log" &
wait_file 50 "$work/bus-address" || fail "dbus-daemon did not start: $(cat "$work/dbus.log")"
bus=$(head -n 1 "$work/bus-address")
on_bus=(env "DBUS_SESSION_BUS_ADDRESS=$bus")   # env runs the program in its own place: $! is its number
export DBUS_SESSION_BUS_ADDRESS=disabled:   # for the rest: neither the user's bus nor one started for them
export XDG_RUNTIME_DIR="$work/runtime"   # the AT-SPI bus's socket goes here
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- The X server and a window manager (tests/x_display.sh), the window
# manager with a home of its own: it keeps a log in it. ---
say "Xvfb and a window manager"
mkdir "$work/wm-home"
. "$here/../x_display.sh"
HOME="$work/wm-home" start_x_display
# The first key from xdotool switches the server's keyboard to its XTEST
# device; a program that sees the switch while a menu opens loses the menu.
xdotool key shift

# --- From here on every program's home is the empty folder. ---
home="$work/home"
mkdir "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
export GSETTINGS_BACKEND=memory   # the bus launcher reads its settings; none are kept

say "the AT-SPI bus"
"${on_bus[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
for _ in $(seq 50); do
    "${on_bus[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >"$work/a11y-address" 2>/dev/null && break
    sleep 0.1
done
grep -q unix: "$work/a11y-address" || fail "at-spi-bus-launcher gave no accessibility bus: $(cat "$work/at-spi.log")"

# Qt's bridge sends only the events that a listener has registered for, and
# may miss a registration made while it starts: the reader registers first.
say "the screen reader's side (tests/a11y/check.py), listening before the viewer starts"
cd "$work" || fail "no work folder"
"${on_bus[@]}" timeout 300 /usr/bin/python3 -B -u "$here/check.py" --listening "$work/listening" --pid-file "$work/viewer.pid" \
    --data "$here/tank_levels.dat" "$@" &
check_pid=$!
wait_file 200 "$work/listening" || fail "check.py registered no event listener in 20 s"

say "start the viewer with Qt's accessibility on"
"${on_bus[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
echo "$viewer_pid" >"$work/viewer.pid"

say "read it as a screen reader does, driving it by keys"
wait "$check_pid"
status=$?
if ! kill -0 "$viewer_pid" 2>/dev/null; then
    wait "$viewer_pid"
    fail "the viewer ended during the check, with status $? (its output is viewer.log)"
fi
[ "$status" -eq 124 ] && fail "check.py did not finish in 300 s"
[ "$status" -eq 0 ] || fail "check.py found faults (listed above); the viewer's output is viewer.log"

say "nothing was written into the home"
written=$(find "$home" -mindepth 1)
[ -z "$written" ] || fail "written into the empty home: $written"

echo "a11y: all $step_no steps passed in $((SECONDS - started)) s"
cleanup
trap - EXIT
rm -rf "$work"
