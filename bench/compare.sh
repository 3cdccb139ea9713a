#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times bench/render whole-process against the tools users know, and
# against bare_render (the least a Qt program with QCustomPlot does for the
# same picture), on two
# generated files (1000 x 10, where start-up is most of the time, and
# 100000 x 10), each to a 1024 x 768 PNG: gnuplot and Kst 2 always,
# matplotlib and Veusz where they are installed.  Each file is one hyperfine
# run, so every tool's median comes from the same minutes; peak memory is
# taken after it (/usr/bin/time -v).  Prints each tool's time as a ratio to
# render's.
#
#   bench/compare.sh [build folder]     (run from the project folder)
set -eu
build=$(realpath "${1:-build}")
work=$(mktemp -d /tmp/lumetra2-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

for tool in hyperfine gnuplot kst2 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare: $tool is missing (apt-get install hyperfine gnuplot-nox kst time)"; exit 1; }
done
for program in render bare_render; do
    [ -x "$build/$program" ] || { echo "compare: $build/$program is missing: build first"; exit 1; }
done

# Ten random walks, rows of "%.5f" values as loggers write them.
generate() {
    awk -v rows="$1" 'BEGIN { srand(7); for (c = 0; c < 10; c++) v[c] = c * 10;
        for (r = 0; r < rows; r++) { line = "";
          for (c = 0; c < 10; c++) { v[c] += rand() - 0.5; line = line sprintf(c ? " %.5f" : "%.5f", v[c]) }
          print line } }' >"$2"
}

# The command lines of every tool for FILE, as "name<TAB>command" lines.
commands() {
    local file=$1 out=$work/out kst_lines="" kst_points=""
    for i in $(seq 1 10); do
        kst_lines="$kst_lines -y $i"
        kst_points="$kst_points -d -y $i"
    done
    printf 'render\t%s\n' "$build/render $file $out-render.png"
    printf 'bare-qt\t%s\n' "$build/bare_render $file $out-bare.png"
    printf 'gnuplot-lines\t%s\n' "gnuplot -e \"set term pngcairo size 1024,768; set output '$out-gpl.png'; plot for [i=1:10] '$file' using 0:i with lines\""
    printf 'gnuplot-points\t%s\n' "gnuplot -e \"set term pngcairo size 1024,768; set output '$out-gp.png'; plot for [i=1:10] '$file' using 0:i with linespoints pt 7 ps 0.5\""
    printf 'kst-lines\t%s\n' "QT_QPA_PLATFORM=offscreen kst2 $file$kst_lines --png $out-kstl.png"
    printf 'kst-points\t%s\n' "QT_QPA_PLATFORM=offscreen kst2 $file$kst_points --png $out-kst.png"
    if /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then
        printf 'matplotlib\t%s\n' "/usr/bin/python3 $work/plot.py $file $out-mpl.png"
    fi
    if command -v veusz >/dev/null; then
        sed "s|@FILE@|$file|; s|@OUT@|$out-veusz.png|" "$work/plot.vsz.in" >"$work/plot-$(basename "$file").vsz"
        printf 'veusz\t%s\n' "QT_QPA_PLATFORM=offscreen veusz --export=$out-veusz.png $work/plot-$(basename "$file").vsz"
    fi
}

cat >"$work/plot.py" <<'EOF'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
rows = np.loadtxt(sys.argv[1], ndmin=2)
figure = plt.figure(figsize=(10.24, 7.68), dpi=100)
plt.plot(rows, linewidth=1)
figure.savefig(sys.argv[2])
EOF
cat >"$work/plot.vsz.in" <<'EOF'
ImportFile('@FILE@', 'y0 y1 y2 y3 y4 y5 y6 y7 y8 y9', linked=False)
Add('page', name='page1', autoadd=False)
To('page1')
Set('width', '10.24in')
Set('height', '7.68in')
Add('graph', name='graph1', autoadd=False)
To('graph1')
Add('axis', name='x', autoadd=False)
Add('axis', name='y', autoadd=False)
To('y')
Set('direction', 'vertical')
To('..')
for i in range(10):
    Add('xy', name='trace%d' % i, autoadd=False)
    To('trace%d' % i)
    Set('xData', '')
    Set('yData', 'y%d' % i)
    Set('marker', 'none')
    To('..')
To('/')
EOF

# One file: every tool in one hyperfine run (at least RUNS times each), then
# each one's peak memory.
compare() {
    local rows=$1 runs=$2 file=$work/rows$1.dat
    generate "$rows" "$file"
    echo
    echo "compare: $rows x 10 ($(stat -c %s "$file") bytes); load $(cut -d' ' -f1-3 /proc/loadavg)"
    local args=() name cmd
    while IFS=$'\t' read -r name cmd; do args+=(-n "$name" "$cmd"); done < <(commands "$file")
    hyperfine --style none --warmup 1 --min-runs "$runs" --export-csv "$work/times$rows.csv" "${args[@]}" \
        >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log"; exit 1; }
    local render_s
    render_s=$(awk -F, '$1 == "render" { print $4 }' "$work/times$rows.csv")
    printf '%-16s %10s %12s %10s\n' tool "median s" "x render's" "peak MiB"
    while IFS=$'\t' read -r name cmd; do
        local median peak
        median=$(awk -F, -v n="$name" '$1 == n { print $4 }' "$work/times$rows.csv")
        peak=$(/usr/bin/time -v bash -c "$cmd" 2>&1 >/dev/null | awk '/Maximum resident/ { printf "%.1f", $6 / 1024 }')
        awk -v n="$name" -v m="$median" -v r="$render_s" -v p="$peak" \
            'BEGIN { printf "%-16s %10.3f %12.2f %10s\n", n, m, m / r, p }'
    done < <(commands "$file")
}

compare 1000 10
[ -n "${SMALL_ONLY:-}" ] || compare 100000 3
