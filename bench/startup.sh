#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of velkaro against four references on an Xvfb display: a bare Qt
# Widgets window (the toolkit's floor), latin_form (one line edit and one
# push button with Latin text, the yardstick), plain_form (the main window's
# nine controls built by hand, with the system's fonts) and caption_form
# (the same with the program's caption font: velkaro's floor). For each: milliseconds
# from exec to the first mapped window and to its first drawing, and peak
# resident memory until half a second after that, medians over RUNS runs of
# each taken in turns; then the instructions each executes up to its first
# drawing (callgrind), which do not move with the machine's load. The goal
# against latin_form: exec to paint within 1.05 times, peak memory within
# 1.10 times.
#
# Each program starts as from a desktop session: its own choice of platform,
# a clean environment and home, no session bus (none is started either: Qt
# would have dbus-launch start one). Both are measured with two font sets,
# since fontconfig's start-up grows with the fonts installed: DejaVu alone,
# and every font of this machine.
#   startup.sh BUILD_DIR [RUNS]
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
runs=${2:-31}
mapwait=$build/bench/mapwait
programs=("$build/app/velkaro" "$build/bench/latin_form" "$build/bench/caption_form" "$build/bench/plain_form"
    "$build/bench/bare_window")
for binary in "$mapwait" "${programs[@]}"; do
    [ -x "$binary" ] || { echo "startup.sh: $binary is not built" >&2; exit 1; }
done
# shellcheck source=../tests/system/x11_helpers.sh
source "$here/../tests/system/x11_helpers.sh"
# shellcheck source=../tests/system/x11_user_steps.sh
source "$here/../tests/system/x11_user_steps.sh"

start_xvfb 1024 768
work=$(mktemp -d)
at_exit "rm -rf '$work'"
mkdir "$work/home" "$work/run"
chmod 700 "$work/run"
dejavu=$(dejavu_only "$work")
FONTCONFIG_FILE=$dejavu fc-cache # written once, not in the first run
session() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
        LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure NAME [VARIABLE=VALUE...]: the table for one font set.
measure() {
    local font_set=$1 program name
    shift
    local -a setting=("$@")
    declare -A maps paints memories map paint memory instructions
    for program in "${programs[@]}"; do session "${setting[@]}" "$mapwait" "$program" >/dev/null; done
    for ((i = 0; i < runs; i++)); do
        for program in "${programs[@]}"; do
            read -r map paint kib < <(session "${setting[@]}" "$mapwait" -s 500 "$program")
            maps[$program]+="$map"$'\n'
            paints[$program]+="$paint"$'\n'
            memories[$program]+="$kib"$'\n'
        done
    done
    for program in "${programs[@]}"; do
        name=$(basename "$program")
        map[$name]=$(printf '%s' "${maps[$program]}" | median)
        paint[$name]=$(printf '%s' "${paints[$program]}" | median)
        memory[$name]=$(printf '%s' "${memories[$program]}" | median)
        instructions[$name]=-
        if command -v valgrind >/dev/null; then
            session "${setting[@]}" "$mapwait" valgrind --tool=callgrind \
                --callgrind-out-file="$work/callgrind.out" "$program" >/dev/null
            instructions[$name]=$(awk '/^summary:/ { print $2 }' "$work/callgrind.out")
        fi
    done

    echo "font set: $font_set ($(session "${setting[@]}" fc-list | wc -l) faces)"
    printf '%-12s %16s %18s %14s %22s\n' program "exec to map, ms" "exec to paint, ms" \
        "peak RSS, KiB" "instructions to paint"
    for program in "${programs[@]}"; do
        name=$(basename "$program")
        printf '%-12s %16s %18s %14s %22s\n' "$name" "${map[$name]}" "${paint[$name]}" \
            "${memory[$name]}" "${instructions[$name]}"
    done
    for reference in latin_form caption_form plain_form bare_window; do
        awk -v r="$reference" -v p="${paint[velkaro]}" -v pr="${paint[$reference]}" \
            -v k="${memory[velkaro]}" -v kr="${memory[$reference]}" \
            -v n="${instructions[velkaro]}" -v nr="${instructions[$reference]}" \
            'BEGIN { printf "velkaro against %s: paint %.3fx, memory %.3fx", r, p / pr, k / kr
                     if (nr > 0) printf ", instructions %.3fx (%+.1f M)", n / nr, (n - nr) / 1e6
                     print "" }'
    done
    awk -v p="${paint[velkaro]}" -v pr="${paint[latin_form]}" \
        -v k="${memory[velkaro]}" -v kr="${memory[latin_form]}" \
        'BEGIN { printf "goal against latin_form: paint %.3fx (at most 1.05x: %s), memory %.3fx (at most 1.10x: %s)\n",
                 p / pr, p / pr <= 1.05 ? "met" : "NOT met", k / kr, k / kr <= 1.10 ? "met" : "NOT met" }'
    echo "(medians of $runs runs each; instructions from one run each under callgrind)"
    echo
}

measure "DejaVu alone" FONTCONFIG_FILE="$dejavu"
measure "this machine's fonts"
command -v valgrind >/dev/null || echo "startup.sh: valgrind is not installed: no instruction counts"
