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
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

deb=$out/first/velkaro_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb")"
work=$(mktemp -d)
mkdir "$work/root" "$work/home" "$work/run"
chmod 700 "$work/run"
dpkg-deb -x "$deb" "$work/root"

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${app:-}" "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 -u "$display_fd" display_number || fail "Xvfb did not start"
export DISPLAY=":$display_number"

# What a desktop session hands a program, and nothing of this shell's.
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
    LANG=C.UTF-8 "$work/root/usr/bin/velkaro" &
app=$!

# Waits until N windows titled Velkaro are mapped; prints their ids.
wait_for_windows() {
    local ids
    for _ in $(seq 150); do
        ids=$(xdotool search --onlyvisible --name '^Velkaro$' 2>/dev/null || true)
        [ "$(grep -c . <<<"$ids")" -eq "$1" ] && { echo "$ids"; return; }
        sleep 0.1
    done
    fail "expected $1 Velkaro window(s)"
}
click() { # window x y: a click at a point of the window
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
main=$(wait_for_windows 1)
click "$main" 40 92 # 应用举例
wait_for_windows 2 >/dev/null
sleep 0.5 # both windows drawn
cp "/proc/$app/maps" "$work/maps"
xdotool windowraise "$main"
click "$main" 144 92 # 退出
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program still runs after Exit"
wait "$app" || fail "the program ended with status $?"
app=

/usr/bin/python3 "$here/runtime_files.py" "$deb" "$work/maps" "$work/root"
