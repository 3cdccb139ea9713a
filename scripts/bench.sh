#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks: every in-process bench/*_bench program of the build,
# the real window in Xvfb (bench/window.sh), then the whole-process comparison
# with gnuplot and Kst 2 (installed here if missing).
# BUILD picks the build folder (default build).
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
scripts/install-deps.sh --bench
export QT_QPA_PLATFORM=offscreen
for program in "$build"/*_bench; do
  [ "$(basename "$program")" = window_bench ] && continue   # needs a display: window.sh runs it
  echo "== $program"
  "$program"
done
echo "== the real window"
bench/window.sh "$build"
bench/compare.sh "$build"
