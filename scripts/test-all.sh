#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test of Lumetra2: see the Makefile's `test` target.  BUILD picks
# the normal build's folder (default build); the sanitizer build goes to
# build-asan, the fuzzer to build-fuzz and the aarch64 build to build-aarch64.
# FUZZ_SECONDS sets the fuzzing run, MONKEY_SECONDS each random-input session.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}

step() { echo "== $1 ($(date +%T))"; }

step "unit and GUI tests; the reader's and graph's also on their scalar code"
make --no-print-directory build BUILD="$build"
ctest --test-dir "$build" --output-on-failure -j2

step "the Debian package: lintian, contents, desktop entry, metainfo, manual page; installed, run and removed"
BUILD="$build" scripts/package-check.sh

step "natively on Wayland: the viewer under a headless weston"
scripts/wayland-check.sh "$build/lumetra2"

step "the same under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/sanitize.sh

step "leaks at exit"
scripts/leak-check.sh

step "menus and dialogs under valgrind: no invalid read or write in any library"
BUILD="$build" scripts/valgrind-check.sh

step "end to end, in a real X server"
tests/e2e/run.sh "$build/lumetra2"

step "a screen reader's view, through AT-SPI"
tests/a11y/run.sh "$build/lumetra2"

step "random input in a real X server: the normal build with heap checks, then the sanitizer build"
BUILD="$build" scripts/monkey.sh

step "fuzzing the reader"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

step "aarch64: the core built with the cross compiler, reader and graph tests under qemu-user"
scripts/cross-check.sh

step "all passed"
