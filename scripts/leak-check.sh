#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Looks for memory our code leaves unfreed at exit: one whole session (start-up
# as main does it, Open through the file dialog, Setting, Cancel, Exit,
# shutdown; tests/exit_leak_test.cpp) in the sanitizer build, with
# LeakSanitizer on.  Only the GUI libraries' one-time allocations are
# suppressed, in tests/lsan.supp; anything else fails the run.
#
# Builds build-asan first when needed (SANITIZE_BUILD picks another folder).
set -eu
cd "$(dirname "$0")/.."
out=${SANITIZE_BUILD:-build-asan}

scripts/sanitizer-build.sh lumetra2_tests

# The full unwinder: fontconfig and Qt have no frame pointers, and a leak's
# whole stack is what tells whose it is.
log=$out/leak-check.log
if QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=detect_leaks=1 \
   LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=1:fast_unwind_on_malloc=0" \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   "$out/lumetra2_tests" --gtest_filter='ExitLeak.*' > "$log" 2>&1; then
    sed -n '/Suppressions used/,/^---/p' "$log"
    echo "leak-check: no leak from our code"
else
    grep -A40 -E 'ERROR: LeakSanitizer|Failure|FAILED' "$log" | head -80
    echo "leak-check: FAILED; full log $log"
    exit 1
fi
