#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The random-input session: starts Xvfb, a window manager and the real
# lumetra2 in a folder of hostile files made here (binary, empty, one huge
# line, a FIFO, a folder, a dangling link, a missing path, beside good ones),
# lets the monkey (tests/monkey/monkey.cpp) drive it with seeded random input
# for MONKEY_SECONDS (default 60), checking that it answers throughout, then
# ends it with Ctrl+Q, which must give status 0.
#
#   tests/monkey/run.sh path/to/lumetra2 path/to/lumetra2_monkey [NAME=VALUE...]
#
# NAME=VALUE pairs go into the viewer's environment alone (glibc's heap
# checks, ASan's options), not into the X server's or the monkey's.
# MONKEY_SEED replays a run (a failure prints its seed and the whole command
# that replays it); without it the seed is taken from the clock.
# MONKEY_ANSWER_SECONDS is how long the main window may take to repaint when
# asked (default 10; the sanitizer build is slower).  A run that passed lists
# what the viewer wrote to stderr, if anything: a warning is no failure, but
# worth a look.
set -u
viewer=$(realpath "$1")
monkey=$(realpath "$2")
shift 2
viewer_env=("$@")
seconds=${MONKEY_SECONDS:-60}
seed=$((10#${MONKEY_SEED:-$(date +%s%N | cut -c 10-18)}))
answer=${MONKEY_ANSWER_SECONDS:-10}
work=$(mktemp -d /tmp/lumetra2-monkey.XXXXXX)
pids=()
replay="MONKEY_SEED=$seed MONKEY_SECONDS=$seconds MONKEY_ANSWER_SECONDS=$answer $(printf '%q ' "$(realpath "$0")" "$viewer" "$monkey" "${viewer_env[@]}")"

cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; }
trap cleanup EXIT

# What the viewer wrote, without Qt's notes about the test's own setting.
viewer_said() {
    grep -v -e '^This plugin does not support' -e '^QStandardPaths' "$work/viewer.log"
}

fail() {
    echo "monkey: FAILED: $* (seed $seed)"
    echo "monkey: replay: $replay"
    echo "monkey: the last actions (all of them in $work/monkey.log):"
    tail -n 15 "$work/monkey.log" 2>/dev/null | sed 's/^/    /'
    echo "monkey: the viewer said (all of it in $work/viewer.log):"
    viewer_said | tail -n 40 | sed 's/^/    /'
    import -window root "$work/failed.png" 2>/dev/null && echo "monkey: screenshot $work/failed.png"
    exit 1
}

# --- The hostile folder.  Everything but the viewer's own binary comes from
# the repository or is made from fixed text, so a seed meets the same files. ---
files="$work/files"
mkdir -p "$files/a folder.dat"
repo=$(cd "$(dirname "$0")/../.." && pwd)
cp "$repo"/examples/*.dat "$repo"/tests/data/*.dat "$files"/
cp "$viewer" "$files/binary.dat"
printf '\000\001\377\3761 2\n\000\0003 4\n' >"$files/nul bytes.dat"
: >"$files/empty.dat"
head -c 24000000 /dev/zero | tr '\0' '7' >"$files/huge line.dat"      # one 24 MB line, no newline
{ echo "GRAPH_TITLE=$(head -c 3000 /dev/zero | tr '\0' 'T')"; echo "1 2 3"; } >"$files/long title.dat"
mkfifo "$files/fifo.dat"
ln -s "$files/nowhere.dat" "$files/dangling link.dat"
list=$(printf '%s\n' "$files"/*.dat "$files/missing.dat" "$files/a folder.dat/" "$files")

# --- The X server and a window manager, so that dialogs take the focus. ---
. "$(dirname "$0")/../x_display.sh"
start_x_display

# --- The viewer, in the hostile folder, its home an empty folder. ---
mkdir "$work/home"
cd "$files" || fail "no files folder"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    "${viewer_env[@]}" "$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
pids+=($viewer_pid)

echo "monkey: $seconds s of random input, seed $seed"
"$monkey" --pid "$viewer_pid" --seed "$seed" --seconds "$seconds" --answer-seconds "$answer" \
    --files "$list" --log "$work/monkey.log" --quit || fail "the monkey found a fault"
expect_clean_exit "$viewer_pid" "Ctrl+Q"
echo "monkey: passed; Ctrl+Q ended the viewer with status 0"
said=$(viewer_said | sort | uniq -c | sort -rn)
[ -z "$said" ] || { echo "monkey: the viewer wrote, besides Qt's notes (times, line):"; echo "$said" | head -n 10; }
rm -rf "$work"
