#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the GUI tests that open menus and dialogs under valgrind's memcheck, in
# the normal build (BUILD, default build): it sees every library, Qt's own
# code too, which AddressSanitizer does not instrument.  Any invalid read or
# write, use of freed memory or uninitialised value, in any library, fails the
# run; leaks are the leak check's (scripts/leak-check.sh).  tests/valgrind.supp
# holds what is the system's or Qt's own one-time noise, each with its reason.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}

# The menus, the dialogs they open (the status line's list of every point too),
# the settings window shown while a file is opened, and windows discarded
# under a dialog.
viewer_tests='ContextMenuTest.*:MainMenuTest.*:ToolkitTest.APanelDiscarded*:ToolkitTest.*Popup*'
viewer_tests="$viewer_tests:ToolkitTest.ColourControl*:ToolkitTest.EscapeOnADialogPanel*:SettingsWindowTest.ColourChange*"
viewer_tests="$viewer_tests:SettingsWindowTest.TheRowsAreNamed*:*MainStatusLineDialogTest.*:ExitLeak.*"
graph_tests='GraphInteractionTest.*Menu*:GraphInteractionTest.AxisRanges*:GraphInteractionTest.CopyImage*'
# The windows the graph's keys open, and the menu's items that act on the place it opened at.
graph_tests="$graph_tests:StatisticsWindowTest.*:GraphHiddenTracesTest.F1And*:GraphViewStepsTest.TheMenuGreys*"
graph_tests="$graph_tests:GraphMeasureTest.AReferenceAtAPlace*"

# Qt's regular expressions are compiled to machine code at run time (PCRE2's
# JIT), whose every branch valgrind reports: switched off here rather than
# suppressed, so that their callers are still checked.
export QT_ENABLE_REGEXP_JIT=0 QT_QPA_PLATFORM=offscreen
# A test gives a dialog this many times longer than usual to be answered.
export LUMETRA2_TEST_TIME_FACTOR=20
status=0
check() {
    name=$1
    shift
    log=$build/valgrind-$name.log
    if valgrind --error-exitcode=9 --leak-check=no --num-callers=40 --track-origins=yes \
           --suppressions="$(pwd)/tests/valgrind.supp" --gen-suppressions=all "$@" >"$log" 2>&1; then
        echo "valgrind-check: $name: no memory error ($(grep -c '^\[       OK' "$log") tests)"
    else
        grep -E -A40 '== (Invalid|Conditional|Use of|Syscall|Mismatched|Source and)|Failure|FAILED' "$log" | head -100
        echo "valgrind-check: $name: FAILED; full log $log"
        status=1
    fi
}
check lumetra2_tests "$build/lumetra2_tests" --gtest_filter="$viewer_tests"
check graph_tests "$build/graph_tests" --gtest_filter="$graph_tests"
exit $status
