#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end in a real X server: starts Xvfb, a window manager and the real
# lumetra2, and drives it only with real input events (xdotool), checking
# screenshots.  Every wait is bounded; a step that does not happen fails with
# a message and leaves its screenshot in the work folder.  The viewer's home
# and XDG folders point into an empty folder, which must still be empty at the
# end: it writes no file and keeps nothing between runs.
#
#   tests/e2e/run.sh [path/to/lumetra2]
set -u
viewer=$(realpath "${1:-build/lumetra2}")
repo_data=$(realpath "$(dirname "$0")/../data")
work=$(mktemp -d /tmp/lumetra2-e2e.XXXXXX)
step_no=0
pids=()

cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; }
trap cleanup EXIT

say() { step_no=$((step_no + 1)); echo "e2e: step $step_no: $*"; }
fail() {
    import -window root "$work/failed.png" 2>/dev/null
    echo "e2e: FAIL at step $step_no: $* (screenshot: $work/failed.png)"
    exit 1
}
shot() { import -window root "$work/$1.png" || fail "no screenshot"; }

# Pixels of exactly this colour in a screenshot.
count_colour() {
    convert "$work/$1.png" -format %c histogram:info:- | grep -i "#$2 " |
        awk '{ sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# Waits up to $1 seconds for a visible window whose name matches $2.
wait_window() {
    timeout "$1" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
}

# Where in window $2 the screenshot $1 shows the most of colour $3: the
# column and the row with the most pixels of it, on the screen.
find_colour_in_window() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$2")"
    convert "$work/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage txt:- |
        awk -F'[,: ]+' -v c="#$3" -v left="$X" -v top="$Y" 'toupper($0) ~ c { xs[$1]++; ys[$2]++ }
            END { for (x in xs) if (xs[x] > bx) { bx = xs[x]; x0 = x }
                  for (y in ys) if (ys[y] > by) { by = ys[y]; y0 = y }
                  if (bx) print left + x0, top + y0 }'
}

# Waits up to $1 seconds for the screen text (OCR) to contain $2; with a
# third argument "sparse", text scattered as tick labels are is read too.
# Tesseract's page layout sometimes gives up on a whole screen (a graph of
# a few long vertical lines did it, reading only the menu bar): a screen
# that the layout reads without the text is read once more as sparse text.
wait_text() {
    local deadline=$((SECONDS + $1)) layout=()
    [ "${3:-}" = sparse ] && layout=(--psm 11)
    while [ $SECONDS -lt $deadline ]; do
        shot ocr
        # Small dialog text reads better in grey at twice the size.
        convert "$work/ocr.png" -colorspace Gray -resize 200% "$work/ocr-big.png"
        tesseract "$work/ocr-big.png" - "${layout[@]}" 2>/dev/null | grep -qiF "$2" && return 0
        [ ${#layout[@]} -eq 0 ] && tesseract "$work/ocr-big.png" - --psm 11 2>/dev/null | grep -qiF "$2" && return 0
        sleep 0.5
    done
    return 1
}

# The dark grey text of the main window alone (the readout's, the labels'),
# read by OCR with its spaces left out ("y=10.5"): the coloured traces, the
# light grid and the reference's guides cross the readout's box, and over
# them tesseract reads it badly, so every pixel with colour or light is made
# white first.
read_dark_text() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    shot ocr
    convert "$work/ocr.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace HSL -separate -delete 0 \
        \( -clone 0 -threshold 20% \) \( -clone 1 -threshold 55% \) -delete 0,1 -compose Lighten -composite \
        -resize 300% "$work/ocr-dark.png"
    tesseract "$work/ocr-dark.png" - 2>/dev/null | tr -d ' '
    tesseract "$work/ocr-dark.png" - --psm 11 2>/dev/null | tr -d ' '
}

# Waits up to $1 seconds for that text to have a line that matches the
# extended regular expression $2.
wait_dark_text() {
    local deadline=$((SECONDS + $1))
    while [ $SECONDS -lt $deadline ]; do
        read_dark_text | grep -qE -- "$2" && return 0
        sleep 0.5
    done
    return 1
}

# Where the screenshot $1 shows the word $2 (OCR), the topmost one if there
# are several: the middle of the word, on the screen.
find_word() {
    convert "$work/$1.png" -colorspace Gray -resize 200% "$work/$1-big.png"
    tesseract "$work/$1-big.png" - --psm 11 tsv 2>/dev/null |
        awk -F'\t' -v word="$2" '$12 == word && (top == "" || $8 < top) { top = $8; at = int(($7 + $9 / 2) / 2) " " int(($8 + $10 / 2) / 2) }
            END { if (at != "") print at }'
}

# Waits up to $1 seconds for the screen to show more ($4 "more") or fewer
# ($4 "fewer") than $5 pixels of colour $2; the last screenshot is $3.
wait_colour() {
    local deadline=$((SECONDS + $1)) n
    while [ $SECONDS -lt $deadline ]; do
        shot "$3"
        n=$(count_colour "$3" "$2")
        if [ "$4" = more ]; then [ "$n" -gt "$5" ] && return 0; else [ "$n" -lt "$5" ] && return 0; fi
        sleep 0.3
    done
    echo "e2e:   $n pixels of #$2 on the screen"
    return 1
}

# The main window's picture in screenshot $1, into $2.png, for comparing views.
window_picture() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    convert "$work/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$2.png"
}

# The pointer off the main window, so that no readout or place shows.
pointer_away() { xdotool mousemove 5 5; sleep 0.5; }

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowactivate --sync "$1"; }

# File > Setting from the main window; sets $settings to the settings window.
open_settings() {
    focus "$main"
    xdotool key --clearmodifiers alt+f
    sleep 0.5
    xdotool key s
    settings=$(wait_window 10 "Lumetra2 Settings")
    [ -n "$settings" ] || fail "File > Setting showed no settings window"
}

# Ctrl+O in the main window, then the path typed into the file dialog.
open_with_dialog() {
    focus "$main"
    xdotool key --clearmodifiers ctrl+o
    local dialog
    dialog=$(wait_window 10 "Open Data File")
    [ -n "$dialog" ] || fail "Ctrl+O showed no 'Open Data File' dialog"
    focus "$dialog"
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# --- The X server and a window manager (it draws the close box). ---
. "$(dirname "$0")/../x_display.sh"
start_x_display

# --- A data file, in a folder with a space.  (Non-ASCII paths are opened in
# tests/bad_input_test.cpp: xdotool types a letter outside the keymap by
# remapping a key for a moment, and the letter is sometimes lost.) ---
data_dir="$work/my data"
mkdir -p "$data_dir"
data_file="$data_dir/run four.dat"
{
    echo "X_AXIS_NAME=Time"
    echo "Y_AXIS_NAME=Level"
    echo "GRAPH_TITLE=Pressure Run Four"
    for i in $(seq 0 199); do
        awk -v i="$i" 'BEGIN { printf "%g %g %g\n", i / 20, sin(i / 20) * 3, cos(i / 15) * 2 }'
    done
} >"$data_file"
mkfifo "$work/not a file.dat"

# --- Start the viewer, its home an empty folder, with no session bus: with
# dbus-x11 installed, libdbus would start one for a program that asks, and
# that one would write into the home and outlive the viewer. ---
say "start the viewer"
cd "$work" || fail "no work folder"
command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is missing: scripts/install-deps.sh installs it"
home="$work/home"
mkdir "$home"
start_viewer() {
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" "$viewer" >>"$work/viewer.log" 2>&1 &
}
start_viewer
viewer_pid=$!
pids+=($viewer_pid)
main=$(timeout 20 xdotool search --sync --onlyvisible --classname lumetra2 | head -n 1)
[ -n "$main" ] || fail "the main window did not appear"
sleep 1
shot empty

say "open a file with Ctrl+O"
open_with_dialog "$data_file"
wait_text 15 "Pressure Run Four" || fail "the file's title did not appear on the graph"
wait_text 10 "200 rows x 3 columns" || fail "the status line does not say what was read"
[ "$(xdotool getwindowname "$main")" = "run four.dat - Lumetra2" ] ||
    fail "the window title is \"$(xdotool getwindowname "$main")\", not the file's name"
shot opened
red=$(count_colour opened FF0000)
blue=$(count_colour opened 0000FF)
echo "e2e:   red pixels $red, blue pixels $blue"
[ "$red" -gt 200 ] && [ "$blue" -gt 200 ] || fail "traces 1 and 2 are not drawn in red and blue"

say "Ctrl+C copies the graph onto the X clipboard"
focus "$main"
xdotool key --clearmodifiers ctrl+c
sleep 1
targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
echo "$targets" | grep -qx "image/png" || fail "no image on the clipboard after Ctrl+C (it offers: $targets)"
timeout 10 xclip -o -selection clipboard -t image/png >"$work/copied.png" || fail "the clipboard's image cannot be read"
eval "$(xdotool getwindowgeometry --shell "$main")"
copied=$(identify -format "%w %h" "$work/copied.png")
echo "e2e:   copied image $copied, main window ${WIDTH}x$HEIGHT"
read -r copied_w copied_h <<<"$copied"
[ "$copied_w" -gt $((WIDTH * 9 / 10)) ] && [ "$copied_w" -le "$WIDTH" ] && [ "$copied_h" -gt $((HEIGHT * 3 / 4)) ] &&
    [ "$copied_h" -lt "$HEIGHT" ] || fail "the copied image is not the graph's size"
[ "$(count_colour copied FF0000)" -gt 200 ] || fail "the copied image shows no red trace"

say "Setting, tick X data, Apply"
open_settings
focus "$settings"
xdotool key space         # the X data box has the focus first
sleep 0.3
# Apply is the bottom-right button of the window.
eval "$(xdotool getwindowgeometry --shell "$settings")"
xdotool mousemove --window "$settings" $((WIDTH - 45)) $((HEIGHT - 22)) click 1
sleep 1.5
shot applied
red_after=$(count_colour applied FF0000)
echo "e2e:   red pixels after X data: $red_after"
[ "$red_after" -lt $((red / 10)) ] || fail "X data + Apply did not take column 1 off the graph"

say "Cancel with Escape: the applied X-data mode stays"
focus "$settings"
xdotool key Escape
sleep 1
[ -z "$(xdotool search --onlyvisible --name 'Lumetra2 Settings' 2>/dev/null)" ] ||
    fail "Escape did not close the settings window"
shot cancelled
red_cancelled=$(count_colour cancelled FF0000)
echo "e2e:   red pixels after Cancel: $red_cancelled"
[ "$red_cancelled" -lt $((red / 10)) ] || fail "Cancel undid the X data that Apply had applied"

say "Setting, orange for trace 2 typed into the colour dialog, OK, then OK"
open_settings
sleep 0.5
shot settings
swatch=$(find_colour_in_window settings "$settings" 0000FF)
[ -n "$swatch" ] || fail "no blue colour swatch (trace 2) in the settings window"
read -r swatch_x swatch_y <<<"$swatch"
xdotool mousemove "$swatch_x" "$swatch_y" click 1
colours=$(wait_window 10 "Colou?r")
[ -n "$colours" ] || fail "the swatch opened no colour dialog"
focus "$colours"
for field in "r 255" "g 128" "u 0"; do   # the Red, Green and Blue fields by their keys
    read -r letter value <<<"$field"
    xdotool key "alt+$letter" ctrl+a
    xdotool type "$value"
done
xdotool key Return        # the colour dialog's OK
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name 'Colou?r' 2>/dev/null)" ] || fail "Return did not close the colour dialog"
focus "$settings"
xdotool key Tab Return    # off the swatch (Return would press it), then the window's OK
sleep 1.5
[ -z "$(xdotool search --onlyvisible --name 'Lumetra2 Settings' 2>/dev/null)" ] ||
    fail "OK did not close the settings window"
shot recoloured
orange=$(count_colour recoloured FF8000)
blue_after=$(count_colour recoloured 0000FF)
echo "e2e:   orange pixels $orange, blue pixels $blue_after"
[ "$orange" -gt 200 ] && [ "$blue_after" -lt 20 ] || fail "trace 2 is not drawn in the orange chosen"

say "the context menu by the menu key, Axis ranges... by keys, typed ranges"
focus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool key Menu
sleep 0.5
xdotool key a                  # the menu's Axis ranges...
ranges=$(wait_window 10 "Axis ranges")
[ -n "$ranges" ] || fail "Menu, A opened no Axis ranges dialog"
focus "$ranges"
xdotool key ctrl+a && xdotool type "2.25"
for value in 2.75 -0.125 0.125; do
    xdotool key Tab ctrl+a && xdotool type -- "$value"
done
xdotool key Return
sleep 1
[ -z "$(xdotool search --onlyvisible --name 'Axis ranges' 2>/dev/null)" ] || fail "Return did not close the dialog"
wait_text 10 "2.45" sparse || fail "the x axis does not show the range typed in"
shot ranges
kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended"

say "Axis ranges... again, Escape: the ranges stay"
focus "$main"
xdotool key Menu
sleep 0.5
xdotool key a
ranges=$(wait_window 10 "Axis ranges")
[ -n "$ranges" ] || fail "the Axis ranges dialog did not open again"
focus "$ranges"
xdotool key ctrl+a && xdotool type "0"     # x from 0: OK would lose the tick 2.45
xdotool key Escape
sleep 1
[ -z "$(xdotool search --onlyvisible --name 'Axis ranges' 2>/dev/null)" ] || fail "Escape did not close the dialog"
wait_text 5 "2.45" sparse || fail "Escape in the dialog changed the ranges"
focus "$main"
xdotool key Home
sleep 0.5

# --- Measuring, on thirteen samples whose differences and statistics are
# exact short numbers (tests/data/measured_steps.dat, X data still on):
# trace 2 (orange) is 7.5 + 1.5 i at x = 40 + 1.25 i, trace 3 (green) 30 - 2 i. ---
say "a click on a legend entry hides its trace, a second click shows it"
open_with_dialog "$repo_data/measured_steps.dat"
wait_text 15 "Measured Steps" || fail "the measuring file was not drawn"
pointer_away
wait_colour 5 FF8000 legend more 200 || fail "trace 2 is not drawn in orange"
entry=$(find_word legend "Trace")
[ -n "$entry" ] || fail "no legend entry \"Trace 2\" found on the screen"
read -r entry_x entry_y <<<"$entry"
echo "e2e:   the legend entry Trace 2 at $entry_x,$entry_y"
xdotool mousemove "$entry_x" "$entry_y" click 1
pointer_away
wait_colour 5 FF8000 hidden fewer 40 || fail "a click on the legend entry did not take trace 2 off the plot"
[ "$(count_colour hidden 00FF00)" -gt 200 ] || fail "trace 3 went too when trace 2 was hidden"
wait_text 5 "1 trace hidden" || fail "the status line does not say \"1 trace hidden\""
xdotool mousemove "$entry_x" "$entry_y" click 1
pointer_away
wait_colour 5 FF8000 shown more 200 || fail "a second click on the legend entry did not bring trace 2 back"
wait_text 1 "trace hidden" && fail "the status line still says a trace is hidden"

say "a box zoom by a right drag, then Backspace: the view before, to the pixel"
shot before_zoom
window_picture before_zoom before_zoom_window
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH * 3 / 10)) $((Y + HEIGHT * 3 / 10)) mousedown 3
for step in 1 2 3 4 5; do
    xdotool mousemove $((X + WIDTH * (3 + step) / 10)) $((Y + HEIGHT * (3 + step) / 10))
    sleep 0.05
done
xdotool mouseup 3
sleep 0.3
pointer_away
sleep 0.5     # the legend finds its corner once the zoom has settled
shot zoomed
window_picture zoomed zoomed_window
changed=$(compare -metric AE "$work/before_zoom_window.png" "$work/zoomed_window.png" null: 2>&1)
echo "e2e:   $changed pixels changed by the zoom"
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "the right drag did not zoom the graph"
focus "$main"
xdotool key BackSpace
pointer_away
for _ in $(seq 10); do    # up to 5 s for the redraw and the legend's corner
    shot back
    window_picture back back_window
    changed=$(compare -metric AE "$work/before_zoom_window.png" "$work/back_window.png" "$work/back_diff.png" 2>&1)
    [ "$changed" = 0 ] && break
    sleep 0.5
done
echo "e2e:   $changed pixels differ between the view before the zoom and after Back"
[ "$changed" = 0 ] || fail "Back did not bring back the view before the zoom (differences in $work/back_diff.png)"

say "D, R, Right, Right: the readout tells the way from the reference"
focus "$main"
xdotool key d r Right Right   # the data cursor on trace 2's first sample, the reference there, two samples on
# Tesseract reads Δ as A or nothing, / as f or i: the lines are told by what follows.
wait_dark_text 10 "x=42\.5$" || fail "the data cursor's readout does not show the third sample, x = 42.5"
wait_dark_text 2 "y=10\.5$" || fail "the data cursor's readout does not show the third sample's y = 10.5"
wait_dark_text 2 "(^|[^0-9])x=2\.5$" || fail "the readout does not show Δx = 2.5"
wait_dark_text 2 "y=3$" || fail "the readout does not show Δy = 3"
wait_dark_text 2 "x=1\.2$" || fail "the readout does not show Δy/Δx = 1.2"
shot reference
xdotool key shift+r           # the reference cleared: the readout without the Δ lines
wait_dark_text 5 "x=42\.5$" || fail "the readout went with the reference"
read_dark_text | grep -qE "x=1\.2$" && fail "Shift+R did not take the Δ lines off the readout"
xdotool key Escape            # the data cursor off

say "S: the Statistics window's table, and Ctrl+C copies it as tab-separated text"
focus "$main"
xdotool key s
statistics=$(wait_window 10 "^Statistics$")
[ -n "$statistics" ] || fail "S showed no Statistics window"
wait_text 10 "Samples" || fail "the Statistics window shows no Samples heading"
wait_text 5 "16.5" || fail "the Statistics window does not show trace 2's mean, 16.5"
shot statistics
focus "$statistics"
xdotool key ctrl+c
sleep 0.5
table=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
printf '%s\n' "$table" | sed 's/^/e2e:   copied: /'
heading=$(printf 'Trace\tSamples\tGaps\tMin\tx at min\tMax\tx at max\tMean\tStd. deviation')
printf '%s\n' "$table" | grep -qxF "$heading" || fail "the copied table has not the headings, tab-separated"
printf '%s\n' "$table" | grep -q "^$(printf 'Trace 2\t13\t0\t7.5\t40\t25.5\t55\t16.5\t')" ||
    fail "the copied table has not trace 2's row: 13 samples, min 7.5 at 40, max 25.5 at 55, mean 16.5"
printf '%s\n' "$table" | grep -q "^$(printf 'Trace 3\t13\t0\t6\t55\t30\t40\t18\t')" ||
    fail "the copied table has not trace 3's row: 13 samples, min 6 at 55, max 30 at 40, mean 18"
xdotool key Escape
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Statistics$' 2>/dev/null)" ] || fail "Escape did not close the Statistics window"

say "F1, and ? too, on the graph open Keys and mouse"
focus "$main"
xdotool key F1
keys=$(wait_window 10 "Keys and mouse")
[ -n "$keys" ] || fail "F1 showed no Keys and mouse window"
wait_text 10 "Pin the reference" || fail "the Keys and mouse window does not tell what R does"
focus "$keys"
xdotool key Escape
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name 'Keys and mouse' 2>/dev/null)" ] || fail "Escape did not close Keys and mouse"
focus "$main"
xdotool key question
keys=$(wait_window 10 "Keys and mouse")
[ -n "$keys" ] || fail "? showed no Keys and mouse window"
focus "$keys"
xdotool key Escape
sleep 0.5

say "a Unix-time logger: right-click > Time axis writes the x ticks as UTC dates and times"
open_with_dialog "$repo_data/logger_unix_time.dat"
wait_text 15 "Greenhouse logger" || fail "the logger file was not drawn"
wait_text 5 "seconds since 1970" || fail "with X data on, the status line does not suggest the time axis"
focus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH / 2)) $((HEIGHT / 2)) click 3
sleep 0.5
xdotool key t             # the menu's Time axis
wait_text 10 "2025-12-15" || fail "the time axis does not show the logger's date"
wait_text 5 "13:" || fail "the time axis does not show the clock"
shot time_axis

say "a file of blocks: the status line says where the blank line ends the data and what follows"
open_with_dialog "$repo_data/gnuplot_blocks.dat"
wait_text 15 "the data ends at the blank line on line 5" ||
    fail "the status line does not say that a blank line ends the data"
wait_text 5 "9 more lines follow it" || fail "the status line does not say how many lines follow the blank line"
shot blocks

say "a file that cannot be opened shows its message"
open_with_dialog "$work/not a file.dat"
wait_text 10 "not a regular file" || fail "no message for a file that cannot be opened"
message=$(wait_window 5 "Open Data File")
[ -n "$message" ] && focus "$message"
xdotool key Return
sleep 1

say "the close box ends the program with status 0"
wmctrl -i -c "$main" || xdotool key --window "$main" alt+F4
expect_clean_exit "$viewer_pid" "its close box"

say "File > Exit, by its keys, ends a new start with status 0"
start_viewer
viewer_pid=$!
pids+=($viewer_pid)
main=$(timeout 20 xdotool search --sync --onlyvisible --classname lumetra2 | head -n 1)
[ -n "$main" ] || fail "the main window did not appear again"
sleep 1
focus "$main"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
expect_clean_exit "$viewer_pid" "File > Exit"

say "nothing was written into the viewer's home"
written=$(find "$home" -mindepth 1)
[ -z "$written" ] || fail "written into the empty home: $written"
say "no message bus was started for the viewer"
# libdbus starts a bus through dbus-launch, which stays as long as the X
# display it was started for: one with this display in its environment.
for pid in $(pgrep -x dbus-launch); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" &&
        fail "dbus-launch was started for the viewer's display: $(ps -o args= -p "$pid")"
done

echo "e2e: all $step_no steps passed"
rm -rf "$work"
