#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of velkaro against three references on an Xvfb display: a bare Qt
# Widgets window (the toolkit's floor), latin_form (one line edit and one
# push button with Latin text, the yardstick) and plain_form (the same nine
# controls built by hand, with the system's fonts). For each: milliseconds
# from exec to the first mapped window and to its first drawing, and peak
# resident memory until half a second after that; medians over RUNS runs of
# each, taken in turns. The goal against latin_form: exec to paint within
# 1.05 times, peak memory within 1.10 times.
#   startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1
runs=${2:-31}
mapwait=$build/bench/mapwait
programs=("$build/ui/velkaro" "$build/bench/latin_form" "$build/bench/plain_form" "$build/bench/bare_window")
for binary in "$mapwait" "${programs[@]}"; do
    [ -x "$binary" ] || { echo "startup.sh: $binary is not built" >&2; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../tests/system/x11_helpers.sh"
start_xvfb 1024 768
runtime=$(mktemp -d)
at_exit "rm -rf '$runtime'"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A maps paints memories
for program in "${programs[@]}"; do "$mapwait" "$program" >/dev/null; done # warm the caches
for ((i = 0; i < runs; i++)); do
    for program in "${programs[@]}"; do
        read -r map paint kib < <("$mapwait" -s 500 "$program")
        maps[$program]+="$map"$'\n'
        paints[$program]+="$paint"$'\n'
        memories[$program]+="$kib"$'\n'
    done
done

printf '%-12s %16s %18s %14s\n' program "exec to map, ms" "exec to paint, ms" "peak RSS, KiB"
declare -A map paint memory
for program in "${programs[@]}"; do
    name=$(basename "$program")
    map[$name]=$(printf '%s' "${maps[$program]}" | median)
    paint[$name]=$(printf '%s' "${paints[$program]}" | median)
    memory[$name]=$(printf '%s' "${memories[$program]}" | median)
    printf '%-12s %16s %18s %14s\n' "$name" "${map[$name]}" "${paint[$name]}" "${memory[$name]}"
done
for reference in latin_form plain_form bare_window; do
    awk -v r="$reference" -v m="${map[velkaro]}" -v mr="${map[$reference]}" \
        -v p="${paint[velkaro]}" -v pr="${paint[$reference]}" \
        -v k="${memory[velkaro]}" -v kr="${memory[$reference]}" \
        'BEGIN { printf "velkaro against %s: map %+.1f %%, paint %+.1f %%, memory %+.1f %%\n",
                 r, (m / mr - 1) * 100, (p / pr - 1) * 100, (k / kr - 1) * 100 }'
done
awk -v p="${paint[velkaro]}" -v pr="${paint[latin_form]}" \
    -v k="${memory[velkaro]}" -v kr="${memory[latin_form]}" \
    'BEGIN { printf "goal against latin_form: paint %.3fx (at most 1.05x: %s), memory %.3fx (at most 1.10x: %s)\n",
             p / pr, p / pr <= 1.05 ? "met" : "NOT met", k / kr, k / kr <= 1.10 ? "met" : "NOT met" }'
echo "(medians of $runs runs each)"
