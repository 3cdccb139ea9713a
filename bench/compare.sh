#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times bench/render whole-process against the tools users know, and against
# bare_render (the least a Qt program with QCustomPlot does for the same
# picture), on two generated files: 1000 x 10, where start-up is most of the
# time, and 100000 x 10.  Each tool draws a 1024 x 768 PNG: gnuplot and
# Kst 2 always, matplotlib and Veusz where they are installed, and render of a
# second build when one is given.  The tools take turns, one run each per
# round, after a first round that is not counted, so that a busy minute
# slows them all alike; each tool's time is the median of its runs and its
# ratio to render the median of the rounds' ratios.  Peak memory is what
# /usr/bin/time calls maximum resident set size, the median of the runs.
#
#   bench/compare.sh [BUILD [BUILD_BEFORE]]   (run from the project folder;
#                                              ROUNDS_SMALL=15, ROUNDS_BIG=3)
set -eu
build=$(realpath "${1:-build}")
before=${2:+$(realpath "$2")}
work=$(mktemp -d /tmp/lumetra2-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

for tool in gnuplot kst2 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare: $tool is missing (apt-get install gnuplot-nox kst time)"; exit 1; }
done
for program in "$build/render" "$build/bare_render" ${before:+"$before/render"}; do
    [ -x "$program" ] || { echo "compare: $program is missing: build first"; exit 1; }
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
    [ -z "$before" ] || printf 'render-before\t%s\n' "$before/render $file $out-before.png"
    printf 'bare-qt\t%s\n' "$build/bare_render $file $out-bare.png"
    printf 'gnuplot-lines\t%s\n' "gnuplot -e \"set term pngcairo size 1024,768; set output '$out-gpl.png'; plot for [i=1:10] '$file' using 0:i with lines\""
    printf 'gnuplot-points\t%s\n' "gnuplot -e \"set term pngcairo size 1024,768; set output '$out-gp.png'; plot for [i=1:10] '$file' using 0:i with linespoints pt 7 ps 0.5\""
    printf 'kst-lines\t%s\n' "QT_QPA_PLATFORM=offscreen kst2 $file$kst_lines --png $out-kstl.png"
    printf 'kst-points\t%s\n' "QT_QPA_PLATFORM=offscreen kst2 $file$kst_points --png $out-kst.png"
    if /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then
        printf 'matplotlib\t%s\n' "/usr/bin/python3 $work/plot.py $file $out-mpl.png"
    fi
    if command -v veusz >/dev/null; then
        sed "s|@FILE@|$file|" "$work/plot.vsz.in" >"$work/plot-$(basename "$file").vsz"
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

# One run of a command: "seconds peak_KiB", or nothing when it failed.
run_once() {
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f %M -o "$work/peak" bash -c "$1" >/dev/null 2>"$work/stderr" || return 0
    end=$EPOCHREALTIME
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/peak")"
}

# One file: ROUNDS rounds of every tool in turn, then a line per tool.
compare() {
    local rows=$1 rounds=$2 file=$work/rows$1.dat name cmd
    generate "$rows" "$file"
    echo
    echo "compare: $rows x 10 ($(stat -c %s "$file") bytes), $rounds rounds; load $(cut -d' ' -f1-3 /proc/loadavg)"
    : >"$work/runs"
    for round in $(seq 0 "$rounds"); do
        while IFS=$'\t' read -r name cmd; do
            local figures
            figures=$(run_once "$cmd")
            [ -n "$figures" ] || { echo "compare: $name failed:"; cat "$work/stderr"; exit 1; }
            [ "$round" -eq 0 ] || echo "$round $name $figures" >>"$work/runs"
        done < <(commands "$file")
    done
    echo "compare: load after $(cut -d' ' -f1-3 /proc/loadavg)"
    awk "$(cat "$(dirname "$0")/median.awk")"'
    { if (!($2 in seconds)) order[++tools] = $2
      seconds[$2] = seconds[$2] " " $3; peak[$2] = peak[$2] " " $4; time[$1, $2] = $3; rounds[$1] = 1 }
    END {
        printf "%-16s %10s %12s %10s\n", "tool", "median s", "x render'"'"'s", "peak MiB"
        for (i = 1; i <= tools; i++) {
            name = order[i]; ratios = ""
            for (r in rounds) ratios = ratios " " time[r, name] / time[r, "render"]
            printf "%-16s %10.3f %12.2f %10.1f\n", name, median(seconds[name]), median(ratios), median(peak[name]) / 1024
        }
    }' "$work/runs"
}

compare 1000 "${ROUNDS_SMALL:-15}"
compare 100000 "${ROUNDS_BIG:-3}"
