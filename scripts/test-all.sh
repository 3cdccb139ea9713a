#!/bin/sh
# Runs every test of Lumetra2: see the Makefile's `test` target.
set -eu
cd "$(dirname "$0")/.."

make --no-print-directory build
ctest --test-dir build --output-on-failure -j2

echo "== end to end, in a real X server"
tests/e2e/run.sh build/lumetra2
