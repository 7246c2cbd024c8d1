#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a real X server (Xvfb) and checks what the window
# system sees: titles, fixed-size hints, no maximize, centred placement, the
# colours on screen, a query, and the examples window opened and closed by the
# mouse. Screenshots are left in the given folder for people to look at.
#   x11_session_test.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail
program=$1
shots=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/x11_session.sh"

start_xvfb 1024 768
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
at_exit "rm -rf '$XDG_RUNTIME_DIR'"

"$program" &
run_session $! "$shots"
