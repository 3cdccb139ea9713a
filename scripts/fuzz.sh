#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the data file reader for SECONDS seconds (default 300): builds
# tests/fuzz/reader_fuzz.cpp with the reader's sources alone, nothing of the
# viewer, under clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, seeds a corpus from the sample files, and runs.  Exits non-zero on any finding; the input that
# caused it is left in build-fuzz/artifacts/ with the command to replay it.
#
#   scripts/fuzz.sh [SECONDS]        (or: make fuzz SECONDS=N)
# FUZZ_BUILD picks another build folder; FUZZ_READER other reader sources
# (to try the harness itself on a planted fault).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
out=${FUZZ_BUILD:-build-fuzz}
reader=${FUZZ_READER:-src/reader*.cpp src/line_items.cpp}
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"

# Without comparison tracing: it took two thirds of the time on files of many
# rows, and the dictionary already gives the keys.  Measured side by side for
# 90 s: 141 runs/s and 348 edges against 56 runs/s and 331 edges.  Warnings
# are errors in CI, as in the CMake builds.
werror=""
[ "${CI:-}" = "true" ] && werror="-Werror"
clang++ -std=c++20 -g -O1 -Wall -Wextra -pthread $werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-coverage=trace-cmp \
    -fno-sanitize-recover=all -fno-omit-frame-pointer \
    -Isrc -Iui/graph tests/fuzz/reader_fuzz.cpp $reader -o "$out/reader_fuzz"

# Seeds: every sample file in the repository, plus a few too big to keep in it.
for f in examples/* tests/data/* tests/fuzz/seeds/*; do
    [ -f "$f" ] && cp "$f" "$out/seeds/$(echo "$f" | tr / _)"
done
seeds=$out/seeds
awk 'BEGIN { for (i = 0; i < 100001; i++) print i % 7 }' > "$seeds/gen_rows_past_capacity.dat"
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "%d.25 ", i; print ""; print "1 2" }' \
    > "$seeds/gen_long_line.dat"
awk 'BEGIN { for (k = 0; k < 3; k++) { printf "%s", (k == 0 ? "X_AXIS_NAME=" : k == 1 ? "Y_AXIS_NAME=" : "GRAPH_TITLE=");
             for (i = 0; i < 700 * (k + 1); i++) printf "%c", 65 + i % 26; print "" } print "1 2 3" }' \
    > "$seeds/gen_long_keys.dat"

# Patterns for files larger than the reader's buffer (see expand_input in the target).
printf '\376\000\200%s' '1.25 ' > "$seeds/gen_expand_one_long_line.dat"
printf '\376\020\000%s\n' '12345 6.5' > "$seeds/gen_expand_rows.dat"
printf '\376\000\100%s\n%s\n' 'GRAPH_TITLE=abc' '1 2' > "$seeds/gen_expand_keys.dat"

echo "fuzz: $seconds s on the reader; corpus $out/corpus, findings in $out/artifacts/"
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
"$out/reader_fuzz" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 -timeout=10 \
    -dict=tests/fuzz/reader.dict -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$seeds" > "$out/fuzz.log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|^Done' "$out/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    grep -B2 -A30 -E 'ERROR|reader_fuzz:|==[0-9]+==' "$out/fuzz.log" | head -40
    echo "fuzz: FAILED (exit $status); full log $out/fuzz.log"
    echo "fuzz: replay with: $out/reader_fuzz $out/artifacts/<crash-file>"
    exit 1
fi
echo "fuzz: no finding"
