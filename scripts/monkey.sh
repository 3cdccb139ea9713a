#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The random-input session (tests/monkey/run.sh) twice: on the normal build
# (BUILD, default build) with glibc's heap checks on, so that Qt's own code
# writing into memory we freed aborts; then on the sanitizer build
# (SANITIZE_BUILD, default build-asan, built here when needed).
# MONKEY_SECONDS sets each run (default 60); MONKEY_SEED replays a run.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
asan=${SANITIZE_BUILD:-build-asan}

make --no-print-directory build BUILD="$build" >/dev/null
[ -x "$build/lumetra2_monkey" ] || { echo "monkey: $build/lumetra2_monkey was not built (libxtst-dev missing?)"; exit 1; }

# glibc 2.34 and later check the heap only with its debugging malloc loaded.
malloc_debug=$(ldconfig -p | awk '/libc_malloc_debug.so.0 / { print $NF; exit }')
echo "monkey: the normal build, glibc's heap checks on"
tests/monkey/run.sh "$build/lumetra2" "$build/lumetra2_monkey" \
    ${malloc_debug:+LD_PRELOAD=$malloc_debug} MALLOC_CHECK_=3 MALLOC_PERTURB_=165

SANITIZE_BUILD=$asan scripts/sanitizer-build.sh lumetra2 >/dev/null
echo "monkey: the AddressSanitizer and UndefinedBehaviorSanitizer build"
MONKEY_ANSWER_SECONDS=${MONKEY_ANSWER_SECONDS:-30} tests/monkey/run.sh "$asan/lumetra2" "$build/lumetra2_monkey" \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
