#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the viewer and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan (SANITIZE_BUILD picks another
# folder) and runs every unit and GUI test there.  Any report fails the run.
#
# Leaks are not looked for here: Qt keeps one-time allocations to the end of
# a process, and the leak check proper is scripts/leak-check.sh.
set -eu
cd "$(dirname "$0")/.."
out=${SANITIZE_BUILD:-build-asan}

scripts/sanitizer-build.sh
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$out" --output-on-failure -j2
