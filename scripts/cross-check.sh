#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the viewer's core (lumetra2_core), the reader's tests and the graph
# engine's tests for 64-bit ARM with Debian's cross compiler, and runs the
# tests there under qemu-user: the parser and the sample pass take their
# scalar code on a processor without SSE2, and nothing may lean on x86 (the
# sign of char, unaligned loads, the order of bytes in a word).
#
# Needs the arm64 Qt 6, QCustomPlot and GoogleTest development packages beside
# the amd64 ones; scripts/install-deps.sh adds them.  CROSS_BUILD picks the
# build folder (default build-aarch64).
set -eu
cd "$(dirname "$0")/.."
out=${CROSS_BUILD:-build-aarch64}

for p in g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libqcustomplot-dev:arm64 libgtest-dev:arm64; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        { echo "cross-check: $p is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done

cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DLUMETRA2_BENCH=OFF > /dev/null
cmake --build "$out" --target lumetra2_core reader_tests graph_tests
export QT_QPA_PLATFORM=offscreen
for program in reader_tests graph_tests; do
    echo "cross-check: $program under qemu-aarch64"
    qemu-aarch64 "$out/$program" --gtest_brief=1
done
