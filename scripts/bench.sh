#!/bin/sh
# Runs the benchmarks: every bench/*_bench program of the build, then the
# whole-process comparison with gnuplot and Kst 2 (installed here if missing).
set -eu
cd "$(dirname "$0")/.."
missing=""
for p in gnuplot-nox kst time hyperfine; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 $missing
fi
export QT_QPA_PLATFORM=offscreen
for program in build/*_bench; do
  echo "== $program"
  "$program"
done
bench/compare.sh build
