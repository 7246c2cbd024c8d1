#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the packaged program on an X server (Xvfb), opens the examples
# window, and checks that every file the program has then loaded beyond its
# own (platform plugin, libraries, input method, fonts, translations) comes
# from a package it depends on; then ends it with Exit. The buttons are found by name through
# the session driver plugin, whose own file is left out of the check.
#   deb_runtime_files_test.sh OUT_DIR VERSION DRIVER_PLUGIN_PATH
set -euo pipefail
out=$1
version=$2
# As the kernel names its files in the maps: with every symlink resolved (./dev test builds through one).
session_driver=$(realpath "$3")
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../x11_helpers.sh"
source "$here/../x11_user_steps.sh"
# shellcheck source=tests/system/debian/package_version.sh
source "$here/package_version.sh"

deb=$(package_file "$out/first" velkaro "$version")
work=$(mktemp -d)
at_exit "rm -rf '$work'"
mkdir "$work/root" "$work/home" "$work/run"
chmod 700 "$work/run"
dpkg-deb -x "$deb" "$work/root"
start_xvfb 1024 768


# Waits until window $1 has pixel $2,$3 of colour "$4" (r g b), for at most five seconds.
has_colour() { [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }
wait_for_colour() {
    wait_until "$patience" has_colour "$@" || fail "window $1 has not drawn rgb($4) at $2,$3"
}
# What a desktop session hands a program, and nothing of this shell's (but the driver's two).
start_program -e PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    DISPLAY="$DISPLAY" LANG=C.UTF-8 "$work/root/usr/bin/velkaro"
point=$(control_point "$main" Tgcz 75 50) || exit 1
read -r x y <<<"$point"
wait_for_colour "$main" "$x" "$y" "255 192 192" # the result box
click_control "$main" Command应用举例
examples=$(other_window "$main")
# The picture's left rule, just inside its 2-pixel frame, across the middle of its row of grade 7.
picture=$(control "$examples" Picture1) || exit 1
read -r x y _ h <<<"$picture"
wait_for_colour "$examples" $((x + 2)) $((y + h * 56 / 100)) "0 0 0"
grep -v -F "$session_driver/" "/proc/$app/maps" >"$work/maps"
xdotool windowraise "$main"
click_control "$main" Command退出
ended_by_exit "$app" "the program"
app=

/usr/bin/python3 "$here/runtime_files.py" "$deb" "$work/maps" "$work/root"
