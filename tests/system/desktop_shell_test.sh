#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X11 session under a real desktop's shell, each in namespaces of its own: xfwm4 (Xfce),
# kwin_x11 (KDE on X11) and mutter_x11 (GNOME on Xorg) on Xvfb, mutter (GNOME) and kwin_wayland
# (KDE) headless with the program on their XWayland. First the whole session of x11_user_steps.sh: fixed size and no maximize in the
# hints and in the actions the shell allows, the title, centred placement, a query, the examples
# window opened and closed, Exit with both windows open. Then the close button: closing the
# examples window leaves the program running; closing the main window, the last one, ends it
# with status 0. The controls are found by name through the session driver plugin. Screenshots
# are left in SCREENSHOT_DIR/SHELL.
#   desktop_shell_test.sh PROGRAM DRIVER_PLUGIN_PATH SCREENSHOT_DIR xfwm4|kwin_x11|mutter_x11|mutter|kwin_wayland
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_user_steps.sh"
run_isolated "$@"
program=$1
session_driver=$2
shell=$4
shots=$3/$shell

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
# The shell's and the toolkit's files stay in the scratch folder.
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM

# start_wayland_shell AUTHORITY COMMAND...: a headless compositor that runs XWayland; waits until
# its window manager has taken over the X display (:0, as the namespace has no other). AUTHORITY,
# unless empty, is the pattern of the X authority file the compositor writes for its clients.
start_wayland_shell() {
    local authority=$1
    shift
    "$@" >"$scratch/shell.log" 2>&1 &
    manager=$!
    at_exit "kill $manager 2>/dev/null"
    wait_until "$patience" test -S /tmp/.X11-unix/X0 || fail "no XWayland: $(cat "$scratch/shell.log")"
    export DISPLAY=:0
    if [ -n "$authority" ]; then
        wait_until "$patience" compgen -G "$authority" >/dev/null || fail "no X authority file $authority"
        XAUTHORITY=$(compgen -G "$authority")
        export XAUTHORITY
    fi
    wait_until "$patience" window_manager_running || fail "no window manager: $(cat "$scratch/shell.log")"
    read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
    # No input reaches a headless compositor's decorations.
    close_by=request
}

case $shell in
    xfwm4 | kwin_x11)
        start_xvfb 1280 1024
        start_window_manager "$shell"
        ;;
    mutter_x11) # GNOME on Xorg, where the pointer reaches mutter's title bars
        start_xvfb 1280 1024
        start_window_manager mutter --x11
        ;;
    mutter)
        # mutter's XWayland takes only clients that know its cookie.
        start_wayland_shell "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" \
            mutter --headless --wayland --virtual-monitor 1280x1024
        ;;
    kwin_wayland)
        # A plain copy under the same name: in a container the installed binary's file capability
        # (cap_sys_resource) makes it fail with "Operation not permitted".
        cp /usr/bin/kwin_wayland "$scratch/kwin_wayland"
        start_wayland_shell "" "$scratch/kwin_wayland" --virtual --xwayland --width 1280 --height 1024
        ;;
    *) fail "unknown shell $shell" ;;
esac
moved_aside() { # WINDOW: at the left edge, where the main window is not
    local x _
    read -r x _ < <(geometry "$1")
    ((x < 100))
}
echo "ok: $shell runs on $DISPLAY (${screen_w}x$screen_h)"

park_pointer # the first screenshot is the reference for later ones
start_program "$program"
run_session "$shots"

start_program "$program"
click_control "$main" Command应用举例
examples=$(other_window "$main")
# XWayland, rootless, has no picture of its root window.
import -window root "$shots/both_windows.png" 2>/dev/null || import -window "$examples" "$shots/both_windows.png"

case $shell in
    xfwm4 | kwin_x11 | mutter_x11)
        # 查询 of the main window while the examples window has the focus: the window manager may
        # hold the click to focus the window first (mutter does, until it has), here for half a
        # second, stopped; then the click reaches the button.
        xdotool windowmove "$examples" 0 0 # beside the main window
        wait_until "$patience" moved_aside "$examples" || fail "the examples window was not moved aside"
        raise_window "$examples"
        kill -STOP "$manager"
        at_exit "kill -CONT $manager 2>/dev/null"
        (
            sleep 0.5
            kill -CONT "$manager"
        ) &
        click_control "$main" Command查询
        expect_box_text "$main" Tgcz 0.012 "the result box, after a click that focused the window"
        ;;
esac
close_window "$examples"
wait_for_windows 1 >/dev/null
kill -0 "$app" 2>/dev/null || fail "closing the examples window ended the program"
echo "ok: closed by $close_by, the examples window goes and the program runs on"
close_window "$main"
ended_by_exit "$app" "the program" "its last window was closed"
app=
echo "ok: closed by $close_by, the last window ends the program with status 0"
