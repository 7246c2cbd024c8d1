#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the packaged program on an X server (Xvfb), opens the examples
# window, and checks that every file the program has then loaded beyond its
# own (platform plugin, libraries, input method, fonts, translations) comes
# from a package it depends on; then ends it with Exit.
#   deb_runtime_files_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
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

# What a desktop session hands a program, and nothing of this shell's.
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
    LANG=C.UTF-8 "$work/root/usr/bin/velkaro" &
app=$!
# shellcheck disable=SC2016 # $app is read at exit
at_exit 'kill ${app:-} 2>/dev/null'

# Waits until window $1 has pixel $2,$3 of colour "$4" (r g b), for at most five seconds.
has_colour() { [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }
wait_for_colour() {
    wait_until 5 has_colour "$@" || fail "window $1 has not drawn rgb($4) at $2,$3"
}
main=$(wait_for_windows 1)
wait_for_colour "$main" 150 64 "255 192 192" # the result box
click "$main" 40 92                          # 应用举例
examples=$(other_window "$main")
wait_for_colour "$examples" 2 300 "0 0 0" # the picture's left rule
cp "/proc/$app/maps" "$work/maps"
xdotool windowraise "$main"
click "$main" 144 92 # 退出
ended_by_exit "$app" "the program"
app=

/usr/bin/python3 "$here/runtime_files.py" "$deb" "$work/maps" "$work/root"
