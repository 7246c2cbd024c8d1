#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the built program where no display can be opened (none set, none
# there, or one that takes the connection and never answers: a stopped Xvfb or
# weston) or with a platform this build has no plugin for: it must say so in
# one line on standard error and exit with status 1, never hang or abort,
# also where the user named the platform.
# --help and --version need no display; arguments the toolkit does not take
# are errors.
#   no_display_test.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
source "$(dirname "${BASH_SOURCE[0]}")/x11_helpers.sh"
scratch=$(mktemp -d)
at_exit "rm -rf '$scratch'"
failures=0

# Every case runs; the test fails at the end if any did.
fail_case() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# matches PATTERN FILE: an empty pattern wants an empty file.
matches() {
    if [ -z "$1" ]; then [ ! -s "$2" ]; else grep -Eq -- "$1" "$2"; fi
}

# hung PID WHAT: says where the program still running as PID is (what it is connected to, its
# threads' backtraces where gdb is installed), and ends it.
hung() {
    fail_case "$2: still running after $patience s"
    ss -xp 2>/dev/null | grep "pid=$1," >&2 || true
    if command -v gdb >/dev/null; then
        gdb -p "$1" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
    fi
    kill -9 "$1"
}

# run STATUS STDOUT_PATTERN STDERR_PATTERN -- ENV... -- ARGS...: runs the
# program with ARGS, without any display in its environment, plus ENV.
run() {
    local want_status=$1 want_out=$2 want_err=$3 environment=() arguments=()
    shift 4
    while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    arguments=("$@")
    local what="${environment[*]} velkaro ${arguments[*]}"
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$scratch" "${environment[@]}" \
        "$program" "${arguments[@]}" >"$scratch/out" 2>"$scratch/err" &
    local pid=$! status
    wait_until "$patience" ended "$pid" || hung "$pid" "$what"
    wait "$pid"
    status=$?
    [ "$status" -eq "$want_status" ] || fail_case "$what: exit status $status, not $want_status"
    matches "$want_out" "$scratch/out" || fail_case "$what: standard output: $(cat "$scratch/out")"
    matches "$want_err" "$scratch/err" || fail_case "$what: standard error: $(cat "$scratch/err")"
    if [ "$want_status" -eq 1 ] && [ "$(wc -l <"$scratch/err")" -ne 1 ]; then
        fail_case "$what: more than one line on standard error: $(cat "$scratch/err")"
    fi
    echo "ok: $what -> $status"
}

# A display number with no X server behind it.
free_display=798
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done

nothing=''
run 1 "$nothing" '^velkaro: cannot open a display: DISPLAY and WAYLAND_DISPLAY are unset$' -- --
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=:$free_display\$" \
    -- DISPLAY=":$free_display" --
run 1 "$nothing" '^velkaro: cannot open a display: DISPLAY=:x.y is not a display name$' \
    -- DISPLAY=:x.y --
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=:$free_display\$" \
    -- -- -display ":$free_display"
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=:$free_display, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-none\$" \
    -- DISPLAY=":$free_display" WAYLAND_DISPLAY=wayland-none --

# The user's own choice of a platform whose server is not there.
run 1 "$nothing" '^velkaro: cannot open a display: DISPLAY is unset$' -- QT_QPA_PLATFORM=xcb --
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=:$free_display\$" \
    -- DISPLAY=":$free_display" -- -platform xcb
run 1 "$nothing" '^velkaro: cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-0$' \
    -- -- -platform wayland
run 1 "$nothing" '^velkaro: cannot open a display: DISPLAY is unset, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-0$' \
    -- 'QT_QPA_PLATFORM=xcb;wayland' --

# Servers that take the connection and never answer. Each in a session of its own, so that
# nothing but the test continues them (see start_window_manager).
start_xvfb 640 480 alone
kill -STOP "$xvfb"
at_exit "kill -CONT $xvfb"
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=$DISPLAY\$" \
    -- DISPLAY="$DISPLAY" --
XDG_RUNTIME_DIR=$scratch setsid weston --backend=headless-backend.so --socket=velkaro-stopped \
    --use-pixman >"$scratch/weston.log" 2>&1 &
weston=$!
at_exit "kill $weston 2>/dev/null; kill -CONT $weston"
wait_until "$patience" test -S "$scratch/velkaro-stopped" ||
    fail "weston did not start: $(cat "$scratch/weston.log")"
kill -STOP "$weston"
run 1 "$nothing" '^velkaro: cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=velkaro-stopped$' \
    -- WAYLAND_DISPLAY=velkaro-stopped --

# A platform this build has no plugin for, in the environment or as an option.
unknown="^velkaro: unknown platform 'nonsense'; this build has .*\\bxcb\\b"
run 1 "$nothing" "$unknown" -- QT_QPA_PLATFORM=nonsense --
run 1 "$nothing" "$unknown" -- QT_QPA_PLATFORM=xcb -- -platform nonsense

run 0 "^Velkaro $version\$" '' -- -- --version
run 0 "^Velkaro $version\$" '' -- -- -v
run 0 '^Usage: .*velkaro \[options\]$' '' -- -- --help
run 0 '--version +Displays version information' '' -- -- -h
run 0 '-platform NAME' '' -- DISPLAY=":$free_display" -- --help

# The user's choice of platform, in the environment or as an option, needs no
# display. Past it the toolkit's own options are taken, anything else is not.
run 1 "$nothing" "^velkaro: Unknown option 'bogus'\. Try 'velkaro --help'\.\$" \
    -- QT_QPA_PLATFORM=offscreen -- -qwindowtitle T --bogus
run 1 "$nothing" "^velkaro: Unexpected argument 'file\.txt'\. Try 'velkaro --help'\.\$" \
    -- -- -platform offscreen -reverse file.txt

# Without a display the command line is checked first: a mistyped option or
# a stray argument is named rather than the missing display, while the
# toolkit's own options still lead to the display's line.
run 1 "$nothing" "^velkaro: Unknown option 'bogus'\. Try 'velkaro --help'\.\$" -- -- --bogus
run 1 "$nothing" "^velkaro: Unknown option 'bogus'\. Try 'velkaro --help'\.\$" \
    -- DISPLAY=":$free_display" -- -geometry 100x100+0+0 -style=fusion --bogus
run 1 "$nothing" "^velkaro: Unknown option 'bogus'\. Try 'velkaro --help'\.\$" \
    -- -- -platform nonsense -bogus
run 1 "$nothing" "^velkaro: Unexpected argument 'file\.txt'\. Try 'velkaro --help'\.\$" \
    -- -- -reverse file.txt
run 1 "$nothing" "^velkaro: cannot open a display: no X server answers at DISPLAY=:$free_display\$" \
    -- DISPLAY=":$free_display" -- -geometry 100x100+0+0 -qwindowtitle T -reverse -style fusion \
    -platformtheme qt6ct -name velkaro -nograb

[ "$failures" -eq 0 ] || exit 1
