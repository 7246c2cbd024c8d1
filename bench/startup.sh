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
# drawing (callgrind), which do not move with the machine's load; and the
# instructions of velkaro and latin_form after a font change (no font cache).
# The goals against latin_form, with the machine's fonts (a desktop's set:
# DejaVu, Noto, Noto CJK, Liberation, colour emoji): exec to paint at most
# 0.85 times, instructions at most 0.50 times (Qt 6.4) or 0.55 times (6.8),
# peak memory at most 1.05 times, after a font change at most 0.30 times.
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
    local font_set=$1 program name ratios="" paired
    shift
    local -a setting=("$@")
    declare -A maps paints memories map paint memory instructions round
    for program in "${programs[@]}"; do session "${setting[@]}" "$mapwait" "$program" >/dev/null; done
    for ((i = 0; i < runs; i++)); do
        for program in "${programs[@]}"; do
            read -r map paint kib < <(session "${setting[@]}" "$mapwait" -s 500 "$program")
            maps[$program]+="$map"$'\n'
            paints[$program]+="$paint"$'\n'
            memories[$program]+="$kib"$'\n'
            round[$(basename "$program")]=$paint
        done
        # The two were started one after the other: their ratio moves less with the load.
        ratios+=$(awk -v p="${round[velkaro]}" -v pr="${round[latin_form]}" 'BEGIN { print p / pr }')$'\n'
    done
    paired=$(printf '%s' "$ratios" | median)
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
    # The goals are for a desktop's font set, with the system's configuration.
    [ ${#setting[@]} -ne 0 ] ||
        awk -v p="$paired" -v k="${memory[velkaro]}" -v kr="${memory[latin_form]}" \
            -v n="${instructions[velkaro]}" -v nr="${instructions[latin_form]}" -v ni="$instruction_goal" \
            'BEGIN { printf "goal against latin_form: paint %.3fx (median of the runs\047 ratios; at most 0.85x: %s), memory %.3fx (at most 1.05x: %s)",
                     p, p <= 0.85 ? "met" : "NOT met", k / kr, k / kr <= 1.05 ? "met" : "NOT met"
                     if (nr > 0) printf ", instructions %.3fx (at most %.2fx: %s)", n / nr, ni, n / nr <= ni ? "met" : "NOT met"
                     print "" }'
    echo "(medians of $runs runs each; instructions from one run each under callgrind)"
    echo
}

# Qt 6.8 loads more libraries at start than 6.4, in every program alike.
qt_version=$( (dpkg-query -W -f='${Version}\n' 'libqt6core6*' 2>/dev/null || true) | grep -m1 . || true)
instruction_goal=0.50
[[ $qt_version != 6.[5-9]* ]] || instruction_goal=0.55

# font_change: instructions to the first drawing right after the fonts have changed, when
# fontconfig has no cache to read and reads every font: in a mount namespace of its own with
# an empty system cache folder, and an empty home. As root only (the mount).
font_change() {
    local program name
    declare -A counts
    if [ "$(id -u)" -ne 0 ] || ! command -v valgrind >/dev/null || ! command -v unshare >/dev/null; then
        echo "after a font change: not measured (needs root, unshare and valgrind)"
        return
    fi
    for program in "$build/app/velkaro" "$build/bench/latin_form"; do
        name=$(basename "$program")
        rm -rf "${work:?}/home" && mkdir "$work/home"
        # shellcheck disable=SC2016 # expanded by the inner shell
        session unshare -m sh -c 'mount -t tmpfs none /var/cache/fontconfig && exec "$@"' sh \
            "$mapwait" valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
            "$program" >/dev/null
        counts[$name]=$(awk '/^summary:/ { print $2 }' "$work/callgrind.out")
    done
    awk -v n="${counts[velkaro]}" -v nr="${counts[latin_form]}" \
        'BEGIN { printf "after a font change (no font cache): velkaro %.1f M, latin_form %.1f M: %.3fx (at most 0.30x: %s)\n",
                 n / 1e6, nr / 1e6, n / nr, n / nr <= 0.30 ? "met" : "NOT met" }'
}

echo "Qt $qt_version"
measure "DejaVu alone (FONTCONFIG_FILE: velkaro loads fontconfig whole)" FONTCONFIG_FILE="$dejavu"
measure "this machine's fonts"
font_change
command -v valgrind >/dev/null || echo "startup.sh: valgrind is not installed: no instruction counts"
