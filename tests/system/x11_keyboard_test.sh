#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keys and the selection on a real X server with a German keyboard
# layout: the keypad's decimal key (the keysym KP_Separator, a comma, on
# that layout) types "." in the main parameter and the grade box, Enter and
# the keypad's Enter press the focused button, and a double-click on the
# result puts the whole number in the primary selection. The controls are found by name through
# the session driver plugin.
#   x11_keyboard_test.sh PROGRAM DRIVER_PLUGIN_PATH
set -euo pipefail
program=$1
session_driver=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"

start_xvfb 640 480
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
at_exit "rm -rf '$XDG_RUNTIME_DIR'"
setxkbmap de || fail "setxkbmap de"

start_program "$program"
xdotool key Num_Lock

# Typed over the texts the window starts with: 40,5 would read as 40 (0.01),
# and a grade of 7,0 is no grade.
click_control "$main" TD
xdotool key ctrl+a KP_4 KP_0 KP_Separator KP_5
expect_box_text "$main" TD 40.5 "the main parameter"
click_control "$main" Cdj
xdotool key ctrl+a KP_7 KP_Separator KP_0
expect_box_text "$main" Cdj 7.0 "the grade box"

# From the grade box the tab order goes on to the main parameter, the result
# and 查询.
xdotool key Tab Tab Tab Return
expect_box_text "$main" Tgcz 0.012 "after Return on 查询, the result box"

click_control "$main" Tgcz 2
[ "$(xclip -o -selection primary 2>/dev/null)" = 0.012 ] ||
    fail "a double-click on the result selects '$(xclip -o -selection primary 2>/dev/null)'"
echo "ok: a double-click on the result puts 0.012 in the primary selection"

# The result box, then 查询 and 退出.
xdotool key Tab Tab KP_Enter
ended_by_exit "$app" "the program"
app=
echo "ok: the keypad's Enter on 退出 ends the program"
