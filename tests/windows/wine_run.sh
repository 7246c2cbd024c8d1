#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows test program under Wine, inside with_wine.sh: CTest's emulator for the Windows
# build. DLL_DIRS, separated by colons, are the folders of the DLLs it needs.
#   wine_run.sh DLL_DIRS PROGRAM [ARGUMENT...]
set -euo pipefail
if [ -z "${VELKARO_WINE:-}" ]; then
    echo "wine_run.sh: run the tests through tests/windows/with_wine.sh (./dev windows does)" >&2
    exit 1
fi
IFS=: read -ra dirs <<<"$1"
shift
path=
for dir in "${dirs[@]}"; do path+="${path:+;}Z:${dir//\//\\}"; done
export WINEPATH=$path

# Wine keeps the host's QT_* variables from Windows programs and hands on WINEQT_* ones as QT_*.
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
# Without a console Qt writes its messages, and Qt Test its results, to the debugger.
export WINEQT_FORCE_STDERR_LOGGING=1

# Now and then, with many programs starting at once (seen about once in 4,000
# starts), wine ends at once with a failure before the program has written a
# line. Such a start is made once more. A program that fails after writing
# anything, or fails twice, fails its test.
source "$(dirname "${BASH_SOURCE[0]}")/../system/helpers.sh"
out=$(mktemp)
at_exit "rm -f '$out'"
for attempt in 1 2; do
    status=0
    wine "$@" >"$out" 2>&1 || status=$?
    cat "$out"
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
        exit "$status"
    fi
    echo "wine_run.sh: wine ended with status $status before the program wrote anything;" \
        "starting it once more" >&2
done
