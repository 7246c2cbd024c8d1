#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Unpacks the zip, as a user does, and runs the program in a fresh Wine prefix on a real X
# server (Xvfb): it must start from the zip alone and go through the same session as the native
# program on X11, its controls found by name through the session driver plugin. Screenshots are
# left in the given folder.
#   wine_session_test.sh ZIP DRIVER_PLUGIN_PATH SCREENSHOT_DIR
set -euo pipefail
zip=$1
session_driver=$2
shots=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../system/x11_helpers.sh"
source "$here/../system/x11_user_steps.sh"
source "$here/wine_env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-zip.XXXXXX")
at_exit "rm -rf '$work'"
unzip -q "$zip" -d "$work"
program=$(echo "$work"/*/velkaro.exe)
[ -f "$program" ] || fail "no velkaro.exe in $(basename "$zip")"

# Nothing of the build or the host reaches the program: only what the zip holds, and the session
# driver (start_program).
keep_host_out
# Wine hands Windows programs the host's fonts, which fontconfig finds: here DejaVu alone, as on a
# Windows without Chinese fonts, so that the captions can come from the program's own font only.
FONTCONFIG_FILE=$(dejavu_only "$work")
export FONTCONFIG_FILE
# Wine places the frame that Windows would draw; no window manager draws one here.
title_bar=30
start_xvfb 1024 768
make_wine_prefix "$work"
cd "$(dirname "$program")"
park_pointer # the first screenshot is the reference for later ones
# A fresh prefix takes a while to bring up its first window.
start_program -t 60 wine velkaro.exe
run_session "$shots"
