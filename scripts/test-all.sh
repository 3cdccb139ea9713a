#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test of Lumetra2: see the Makefile's `test` target.  BUILD picks
# the normal build's folder (default build); the sanitizer build goes to
# build-asan and the fuzzer to build-fuzz.  FUZZ_SECONDS sets the fuzzing run.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}

step() { echo "== $1 ($(date +%T))"; }

step "unit and GUI tests"
make --no-print-directory build BUILD="$build"
ctest --test-dir "$build" --output-on-failure -j2

step "the same under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/sanitize.sh

step "leaks at exit"
scripts/leak-check.sh

step "end to end, in a real X server"
tests/e2e/run.sh "$build/lumetra2"

step "fuzzing the reader"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

step "all passed"
