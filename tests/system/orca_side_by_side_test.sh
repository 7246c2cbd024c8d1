#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two Orca tests at once, as two checkouts' ./dev test on one machine: each runs its own Orca,
# session and program, and neither disturbs the other's, nor the other's stand-in for a user's
# own Orca.
#   orca_side_by_side_test.sh PROGRAM EXAMPLES_TABLE_TSV
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/helpers.sh"

logs=$(mktemp -d)
at_exit "rm -rf '$logs'"
runs=()
for run in first second; do
    bash "$here/orca_test.sh" "$@" >"$logs/$run" 2>&1 &
    runs+=($!)
    at_exit "kill $! 2>/dev/null"
done
status=0
for index in 0 1; do
    run=$([ "$index" -eq 0 ] && echo first || echo second)
    if wait "${runs[$index]}"; then
        echo "ok: the $run run passed beside the other"
    else
        echo "FAIL: the $run run failed beside the other:" >&2
        cat "$logs/$run" >&2
        status=1
    fi
done
exit "$status"
