#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the AddressSanitizer + UndefinedBehaviorSanitizer
# build that sanitize.sh and leak-check.sh both run, into SANITIZE_BUILD
# (default build-asan).  Arguments name targets to build; none builds all.
set -eu
cd "$(dirname "$0")/.."
out=${SANITIZE_BUILD:-build-asan}

# The build runs the test program to list its tests; leaks are looked for
# by leak-check.sh alone, so not while building.
export ASAN_OPTIONS=detect_leaks=0
cmake -S . -B "$out" -G Ninja -DLUMETRA2_SANITIZE=address,undefined -DLUMETRA2_BENCH=OFF >/dev/null
if [ $# -eq 0 ]; then
    cmake --build "$out"
else
    for target in "$@"; do cmake --build "$out" --target "$target"; done
fi
