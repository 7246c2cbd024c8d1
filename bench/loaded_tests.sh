#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whether any test depends on a quiet machine: runs the tests of a built folder RUNS times in a
# row with every core loaded (stress-ng --cpu, one worker a core, started here and stopped at the
# end), as on a shared CI machine. Each run's output goes to OUT_DIR/run.N.log; the failed tests
# are named after each run.
#   loaded_tests.sh BUILD_DIR RUNS OUT_DIR [CTEST_ARGUMENT...]
# Prints "F of RUNS runs failed" and exits 1 when any did.
set -uo pipefail
build=$1 runs=$2 out=$3
shift 3
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "loaded_tests.sh: no tests built in $build" >&2
    exit 2
fi
command -v stress-ng >/dev/null || { echo "loaded_tests.sh: stress-ng is not installed" >&2; exit 2; }
mkdir -p "$out"
cores=$(nproc)
stress-ng --cpu "$cores" --timeout 24h >/dev/null 2>&1 &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null' EXIT
failed=0
for run in $(seq "$runs"); do
    start=$(date +%s)
    if ctest --test-dir "$build" -j "$cores" --output-on-failure "$@" >"$out/run.$run.log" 2>&1; then
        echo "run $run: passed in $(($(date +%s) - start)) s, load $(cut -d' ' -f1 /proc/loadavg)"
    else
        failed=$((failed + 1))
        echo "run $run: FAILED in $(($(date +%s) - start)) s, load $(cut -d' ' -f1 /proc/loadavg):"
        sed -n '/The following tests FAILED:/,/Errors while running/p' "$out/run.$run.log"
    fi
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
