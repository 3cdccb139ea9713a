#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks: every bench/*_bench program of the build, then the
# whole-process comparison with gnuplot and Kst 2 (installed here if missing).
# BUILD picks the build folder (default build).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
scripts/install-deps.sh --bench
export QT_QPA_PLATFORM=offscreen
for program in "$build"/*_bench; do
  echo "== $program"
  "$program"
done
bench/compare.sh "$build"
