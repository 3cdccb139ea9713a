#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times bench/render whole-process against gnuplot and Kst 2 on one generated
# 100000 x 10 file, in one run (hyperfine: medians), and measures each one's
# peak memory (/usr/bin/time -v).  Prints the ratios the README quotes.
#
#   bench/compare.sh [build folder]     (run from the project folder)
set -eu
build=$(realpath "${1:-build}")
work=$(mktemp -d /tmp/lumetra2-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
file="$work/big.dat"

for tool in hyperfine gnuplot kst2 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare: $tool is missing (apt-get install hyperfine gnuplot-nox kst time)"; exit 1; }
done
[ -x "$build/render" ] || { echo "compare: $build/render is missing: build first"; exit 1; }

echo "compare: generating 100000 x 10 random walks"
awk 'BEGIN { srand(7); for (c = 0; c < 10; c++) v[c] = c * 10;
             for (r = 0; r < 100000; r++) { line = "";
               for (c = 0; c < 10; c++) { v[c] += rand() - 0.5; line = line sprintf(c ? " %.5f" : "%.5f", v[c]) }
               print line } }' >"$file"
ls -l "$file" | awk '{ printf "compare: %s bytes\n", $5 }'

gp_points="set term pngcairo size 1024,768; set output '$work/gp.png'; plot for [i=1:10] '$file' using 0:i with linespoints pt 7 ps 0.5"
gp_lines="set term pngcairo size 1024,768; set output '$work/gpl.png'; plot for [i=1:10] '$file' using 0:i with lines"
kst_lines_args="" kst_points_args=""
for i in $(seq 1 10); do
    kst_lines_args="$kst_lines_args -y $i"
    kst_points_args="$kst_points_args -d -y $i"
done
kst_points="QT_QPA_PLATFORM=offscreen kst2 $file$kst_points_args --png $work/kst.png"
kst_lines="QT_QPA_PLATFORM=offscreen kst2 $file$kst_lines_args --png $work/kstl.png"
render="$build/render $file $work/render.png"

hyperfine --style basic --warmup 1 --min-runs 3 --export-csv "$work/times.csv" \
    -n render "$render" -n kst-lines "$kst_lines" -n kst-points "$kst_points" \
    -n gnuplot-lines "gnuplot -e \"$gp_lines\"" -n gnuplot-points "gnuplot -e \"$gp_points\"" >/dev/null

median() { awk -F, -v n="$1" '$1 == n { print $4 }' "$work/times.csv"; }
peak_mib() { /usr/bin/time -v bash -c "$1" 2>&1 >/dev/null | awk '/Maximum resident/ { printf "%.1f", $6 / 1024 }'; }

printf '\n%-16s %10s %10s\n' tool "median s" "peak MiB"
for name in render kst-lines kst-points gnuplot-lines gnuplot-points; do
    case $name in
        render) cmd=$render ;; kst-lines) cmd=$kst_lines ;; kst-points) cmd=$kst_points ;;
        gnuplot-lines) cmd="gnuplot -e \"$gp_lines\"" ;; gnuplot-points) cmd="gnuplot -e \"$gp_points\"" ;;
    esac
    printf '%-16s %10.3f %10s\n' "$name" "$(median "$name")" "$(peak_mib "$cmd")"
done
r=$(median render)
awk -v r="$r" -v kl="$(median kst-lines)" -v kp="$(median kst-points)" -v gl="$(median gnuplot-lines)" \
    -v gp="$(median gnuplot-points)" 'BEGIN {
    printf "\nrender is %.1f x faster than Kst 2 lines, %.1f x than Kst 2 points,\n", kl / r, kp / r
    printf "          %.1f x than gnuplot lines, %.1f x than gnuplot linespoints\n", gl / r, gp / r }'
