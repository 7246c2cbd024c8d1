#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A person's double-clicks on a small X screen (640 x 480, or the size and
# scale given), with no window manager or under the one named: a double-click
# on 应用举例 opens the examples window over the button and leaves it open;
# the window, too tall for the screen as designed, is made smaller to fit it
# whole, frame and title bar included, keeping the picture's shape; a
# double-click on the picture closes it. The platform is the program's own
# choice. The controls are found by name through the session driver plugin. A screenshot is
# left in the given folder.
#   x11_desktop_test.sh PROGRAM DRIVER_PLUGIN_PATH SCREENSHOT_DIR [WINDOW_MANAGER [WIDTHxHEIGHT PERCENT]]
set -euo pipefail
program=$1
session_driver=$2
shots=$3
window_manager=${4:-}
screen=${5:-640x480}
percent=${6:-100}
mkdir -p "$shots"

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"
start_xvfb "${screen%x*}" "${screen#*x}"
if [ "$percent" -ne 100 ]; then
    export QT_SCALE_FACTOR=$((percent / 100)).$((percent % 100))
fi
shot=${window_manager:-bare}_${screen}_$percent
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM
scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
# The window manager's and the toolkit's files stay in the scratch folder.
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache
at_exit "rm -rf '$scratch'"

[ -n "$window_manager" ] && start_window_manager "$window_manager"
session=${window_manager:-no window manager}

start_program "$program"

click_control "$main" Command应用举例 2 150 # a double-click, 150 ms between the clicks
examples=$(other_window "$main")
# Waited out on purpose: no condition shows that a second click will not come.
sleep 1 # well past the double-click time
[ "$(velkaro_windows | grep -c .)" -eq 2 ] ||
    fail "$session: a double-click on 应用举例 closed the examples window again"
echo "ok: $session: a double-click on 应用举例 leaves the examples window open"

read -r x y w h < <(geometry "$examples")
extents=$(xprop -id "$examples" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
IFS=', ' read -r left right top bottom <<<"${extents:-0, 0, 0, 0}"
frame="$((w + left + right))x$((h + top + bottom)) at $((x - left)),$((y - top))"
((x - left >= 0 && y - top >= 0 && x + w + right <= screen_w && y + h + bottom <= screen_h)) ||
    fail "$session: the examples window's frame, $frame, is not on the ${screen} screen whole"
# Just fitting, up to the rounding of the frame and the window to whole logical pixels.
(((screen_h - h - top - bottom) * 100 < 2 * percent)) ||
    fail "$session: the examples window's frame, $frame, is not just fitting"
# The design is 504 x 536 with a 2-pixel border; the table inside keeps its shape.
((((w * 100 / percent - 2) * 534 - (h * 100 / percent - 2) * 502) ** 2 <= (534 * 2) ** 2)) ||
    fail "$session: the examples window is ${w}x$h, not of the designed shape"
echo "ok: $session: the examples window's frame, $frame, fits the $screen screen at $percent %"
# Still of a fixed size, and centred up to the frame's unequal sides.
title_bar=$((top - bottom))
check_window "$examples" "$w" "$h" "$session: examples window"
import -window root "$shots/small_screen_$shot.png"

click_control "$examples" Picture1 2
wait_for_windows 1 >/dev/null
echo "ok: $session: a double-click on the picture closes the examples window"

click_control "$main" Command退出
ended_by_exit "$app" "$session: the program"
app=
