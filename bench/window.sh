#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the user waits for, in the real window: runs bench/window_bench (and
# the bare Qt yardstick, bare_window) in Xvfb with a window manager, ROUNDS
# times, and prints medians: exec to the window on screen, Open of a
# generated 100000 x 10 file to the painted graph (the first Open of a
# session, and the repeated ones), and the session's peak memory.
#
# Given two build folders, the rounds alternate between them (A B A B ...) and
# each figure of B is also given as a ratio to A's, pair by pair (median of
# the ratios): on a busy machine only such ratios mean much.
#
#   bench/window.sh [BUILD_A [BUILD_B]]      (ROUNDS=N, default 9)
set -eu
rounds=${ROUNDS:-9}
builds=()
for b in "${@:-build}"; do builds+=("$(realpath "$b")"); done
for b in "${builds[@]}"; do
    [ -x "$b/window_bench" ] || { echo "window: $b/window_bench is missing: build first"; exit 1; }
done
for tool in xvfb-run openbox; do
    command -v "$tool" >/dev/null || { echo "window: $tool is missing (apt-get install xvfb xauth openbox)"; exit 1; }
done
export QT_QPA_PLATFORM=xcb   # the X server's window, whatever the caller chose
work=$(mktemp -d /tmp/lumetra2-window.XXXXXX)
trap 'rm -rf "$work"' EXIT
file="$work/big.dat"
awk 'BEGIN { srand(7); for (c = 0; c < 10; c++) v[c] = c * 10;
             for (r = 0; r < 100000; r++) { line = "";
               for (c = 0; c < 10; c++) { v[c] += rand() - 0.5; line = line sprintf(c ? " %.5f" : "%.5f", v[c]) }
               print line } }' >"$file"

# One display for all rounds; each line of results.txt is "build-index figures".
cat >"$work/rounds.sh" <<EOF
openbox >/dev/null 2>&1 &
sleep 1
for round in \$(seq $rounds); do
    i=0
    for b in ${builds[*]}; do
        (cd "\$b" && echo "\$i \$(./window_bench startup)" && echo "\$i \$(./window_bench open $file 10)")
        i=\$((i + 1))
    done
    echo "bare \$("${builds[0]}"/bare_window)"
done
EOF
echo "window: $rounds rounds on ${builds[*]}; load $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/rounds.sh" >"$work/results.txt" 2>/dev/null
echo "window: load after $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v builds="${#builds[@]}" "$(cat "$(dirname "$0")/median.awk")"'
function value(key,    i, kv) {
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) return kv[2] }
    return ""
}
{
    b = $1
    if (b == "bare") { bare = bare " " value("startup_ms"); next }
    if (value("first_ms") == "") { startup[b] = startup[b] " " value("startup_ms"); s[b, ++ns[b]] = value("startup_ms"); next }
    n = split(value("repeat_ms"), r, ",")
    list = ""; for (i = 1; i <= n; i++) list = list " " r[i]
    k = ++no[b]
    first[b] = first[b] " " value("first_ms"); f[b, k] = value("first_ms")
    rep[b] = rep[b] " " median(list); rp[b, k] = median(list)
    n = split(value("repeat_loop_ms"), r, ",")
    list = ""; for (i = 1; i <= n; i++) list = list " " r[i]
    settled[b] = settled[b] " " value("first_loop_ms"); sl[b, k] = median(list)
    peak[b] = peak[b] " " value("peak_mib"); pk[b, k] = value("peak_mib")
}
END {
    printf "\n%-6s %12s %12s %12s %14s %10s\n", "build", "startup ms", "first ms", "repeat ms", "settled f/r ms", "peak MiB"
    for (b = 0; b < builds; b++) {
        rl = ""; for (k = 1; k <= no[b]; k++) rl = rl " " sl[b, k]
        printf "%-6s %12.1f %12.1f %12.1f %7.1f/%-6.1f %10.1f\n", b ? "B" : "A", median(startup[b]), median(first[b]),
               median(rep[b]), median(settled[b]), median(rl), median(peak[b])
    }
    printf "%-6s %12.1f\n", "bare", median(bare)
    if (builds == 2) {
        rs = rf = rr = rpk = ""
        for (k = 1; k <= no[0] && k <= no[1]; k++) {
            rf = rf " " f[1, k] / f[0, k]; rr = rr " " rp[1, k] / rp[0, k]; rpk = rpk " " pk[1, k] / pk[0, k]
        }
        for (k = 1; k <= ns[0] && k <= ns[1]; k++) rs = rs " " s[1, k] / s[0, k]
        printf "%-6s %12.2f %12.2f %12.2f %14s %10.2f   (B / A, median of the pairs)\n", "ratio", median(rs), median(rf),
               median(rr), "", median(rpk)
    }
}' "$work/results.txt"
