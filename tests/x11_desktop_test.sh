#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A person's double-clicks on a small X screen (640 x 480), with no window
# manager or under the one named: a double-click on 应用举例 opens the
# examples window over the button and leaves it open; the window, taller
# than the screen, keeps its top-left corner and title bar on it; a
# double-click on the picture closes it. The platform is the program's own
# choice. A screenshot is left in the given folder.
#   x11_desktop_test.sh PROGRAM SCREENSHOT_DIR [WINDOW_MANAGER]
set -euo pipefail
program=$1
shots=$2
window_manager=${3:-}
mkdir -p "$shots"

source "$(dirname "${BASH_SOURCE[0]}")/x11_helpers.sh"
start_xvfb 640 480
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM
scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
# The window manager's and the toolkit's files stay in the scratch folder.
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache
trap 'kill ${app:-} ${manager:-} "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT

[ -n "$window_manager" ] && start_window_manager "$window_manager"
session=${window_manager:-no window manager}

"$program" &
app=$!
main=$(wait_for_windows 1)

click "$main" 40 92 2 150 # a double-click on 应用举例, 150 ms between the clicks
mapfile -t windows < <(wait_for_windows 2)
examples=
for id in "${windows[@]}"; do [ "$id" != "$main" ] && examples=$id; done
sleep 1 # well past the double-click time
[ "$(velkaro_windows | grep -c .)" -eq 2 ] ||
    fail "$session: a double-click on 应用举例 closed the examples window again"
echo "ok: $session: a double-click on 应用举例 leaves the examples window open"

read -r x y w h < <(geometry "$examples")
[ "$w" -eq 504 ] && [ "$h" -eq 536 ] || fail "$session: examples window ${w}x$h"
extents=$(xprop -id "$examples" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
IFS=', ' read -r left _ top _ <<<"${extents:-0, 0, 0, 0}"
((x - left >= 0 && y - top >= 0)) ||
    fail "$session: the examples window's frame starts at $((x - left)),$((y - top)), off the screen"
echo "ok: $session: the examples window's frame starts at $((x - left)),$((y - top)) on a 640x480 screen"
import -window root "$shots/small_screen_${window_manager:-bare}.png"

click "$examples" 250 300 2
wait_for_windows 1 >/dev/null
echo "ok: $session: a double-click on the picture closes the examples window"

click "$main" 144 92 # 退出
ended_by_exit "$app" "$session: the program"
app=
