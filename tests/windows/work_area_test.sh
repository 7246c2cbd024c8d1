#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Both windows, frames included, inside the work area that a taskbar leaves, on the laptop
# screens most users have, at 125, 150 and 200 %: Wine takes _NET_WORKAREA on the X root for the
# monitor's work area, as a taskbar makes it on Windows. Each case in a fresh Wine prefix on a
# screen of its own; a screenshot of each lands in the given folder. The program's controls are
# found by name through the session driver plugin.
#   work_area_test.sh PACKAGE_DIR WINDOW_RECTS_EXE DRIVER_PLUGIN_PATH SCREENSHOT_DIR
set -euo pipefail
package=$1
rects_exe=$2
session_driver=$3
shots=$4
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../system/x11_helpers.sh"
source "$here/../system/x11_user_steps.sh"
source "$here/wine_env.sh"
mkdir -p "$shots"
keep_host_out

# One case: SCREEN_W SCREEN_H DPI WORK_AREA ("x,y,w,h", or "none" for the whole screen).
check_case() (
    exit_actions=() # the case's own; the caller's run when it exits
    export exit_actions
    trap run_exit_actions EXIT
    local w=$1 h=$2 dpi=$3 area=$4 name="$1x$2-$3dpi-${4//,/_}" work main examples line
    work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-work-area.XXXXXX")
    at_exit "rm -rf '$work'"
    FONTCONFIG_FILE=$(dejavu_only "$work")
    export FONTCONFIG_FILE
    start_xvfb "$w" "$h"
    [ "$area" = none ] || xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
    make_wine_prefix "$work"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        fail "could not set the DPI"
    restart_wine_server
    cd "$package"
    start_program -t 60 wine velkaro.exe
    click_control "$main" Command应用举例
    examples=$(other_window "$main" 20)
    import -window root "$shots/$name.png"
    local lines
    lines=$(wine "$rects_exe" | tr -d '\r')
    [ "$(grep -c . <<<"$lines")" -eq 2 ] || fail "$name: expected two windows, Windows lists: $lines"
    while read -r line; do
        local left top width height work_x work_y work_w work_h
        read -r left top width height work_x work_y work_w work_h <<<"$line"
        if [ "$left" -lt "$work_x" ] || [ "$top" -lt "$work_y" ] ||
            [ $((left + width)) -gt $((work_x + work_w)) ] ||
            [ $((top + height)) -gt $((work_y + work_h)) ]; then
            fail "$name: a window of ${width}x$height at $left,$top reaches outside the work area" \
                "${work_w}x$work_h at $work_x,$work_y"
        fi
    done <<<"$lines"
    # The table's bottom rule, a dark line a pixel or two from the bottom of the client area.
    local ex_w ex_h r g b bottom=
    read -r _ _ ex_w ex_h < <(geometry "$examples")
    for y in $((ex_h - 1)) $((ex_h - 2)) $((ex_h - 3)) $((ex_h - 4)); do
        read -r r g b < <(pixel "$examples" $((ex_w / 2)) "$y")
        [ $((r + g + b)) -lt 240 ] && bottom=$y
    done
    [ -n "$bottom" ] || fail "$name: the table's bottom rule is not in view"
    echo "ok: $name: both windows inside the work area, the table whole ($(tr '\n' ';' <<<"$lines"))"
)

for screen in "1366 768" "1920 1080"; do
    read -r w h <<<"$screen"
    for dpi in 120 144 192; do
        check_case "$w" "$h" "$dpi" "0,0,$w,$((h - 48))" # a 48-pixel taskbar at the bottom
    done
done
check_case 1366 768 144 "48,0,1318,768" # a taskbar on the left
check_case 1366 768 192 none            # no taskbar
