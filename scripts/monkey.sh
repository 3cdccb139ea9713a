#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The random-input session (tests/monkey/run.sh) twice: on the normal build
# (BUILD, default build) with glibc's heap checks on, so that Qt's own code
# writing into memory we freed aborts; then on the sanitizer build
# (SANITIZE_BUILD, default build-asan, built here when needed).  Both run even
# when the first fails; the summary at the end gives each run's seed.
# MONKEY_SECONDS sets each run (default 60; `make soak` sets SOAK_SECONDS,
# default 600); MONKEY_SEED replays a run.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
asan=${SANITIZE_BUILD:-build-asan}

make --no-print-directory build BUILD="$build" >/dev/null
[ -x "$build/lumetra2_monkey" ] || { echo "monkey: $build/lumetra2_monkey was not built (libxtst-dev missing?)"; exit 1; }
SANITIZE_BUILD=$asan scripts/sanitizer-build.sh lumetra2 >/dev/null

summary=""
failed=0
# session NAME ANSWER_SECONDS VIEWER [NAME=VALUE...]: one run; its seed and
# verdict go into the summary.
session() {
    name=$1 answer=$2 viewer=$3
    shift 3
    seed=${MONKEY_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
    echo "monkey: $name"
    if MONKEY_SEED=$seed MONKEY_ANSWER_SECONDS=$answer tests/monkey/run.sh "$viewer" "$build/lumetra2_monkey" "$@"; then
        verdict=passed
    else
        verdict=FAILED
        failed=1
    fi
    summary="$summary
monkey: $name: seed $seed, $verdict"
}

# glibc 2.34 and later check the heap only with its debugging malloc loaded.
malloc_debug=$(ldconfig -p | awk '/libc_malloc_debug.so.0 / { print $NF; exit }')
session "the normal build, glibc's heap checks on" "${MONKEY_ANSWER_SECONDS:-10}" "$build/lumetra2" \
    ${malloc_debug:+LD_PRELOAD=$malloc_debug} MALLOC_CHECK_=3 MALLOC_PERTURB_=165
session "the AddressSanitizer and UndefinedBehaviorSanitizer build" "${MONKEY_ANSWER_SECONDS:-30}" "$asan/lumetra2" \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "$summary" | sed 1d
exit $failed
