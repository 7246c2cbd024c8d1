#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the Windows program under Wine. Started from a console (cmd.exe), --version
# and --help print there. Started without one, as Explorer, a shortcut or a file dropped on the
# program start it (here through start.exe, which hands it no standard handles), an unknown
# argument is shown in a message box with the same line, and the program then exits with 1. The
# box's OK button is found by its rectangle as Windows gives it (WINDOW_RECTS_EXE).
#   command_line_test.sh PROGRAM_FOLDER WINDOW_RECTS_EXE SCREENSHOT_DIR
set -euo pipefail
folder=$1
rects_exe=$(realpath "$2")
shots=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../system/x11_helpers.sh"
source "$here/wine_env.sh"
unset WINEPATH
work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-cl.XXXXXX")
at_exit "rm -rf '$work'"
start_xvfb 1024 768
make_wine_prefix "$work"
mkdir -p "$shots"
cd "$folder"

out=$(wine cmd /c velkaro.exe --version 2>&1 | tr -d '\r')
[ "$out" = "Velkaro 1.00" ] || fail "--version in cmd.exe printed '$out'"
out=$(wine cmd /c velkaro.exe --help 2>&1 | tr -d '\r')
grep -q -- '--version' <<<"$out" || fail "--help in cmd.exe printed '$out'"
# cmd.exe on a terminal, as a user has it: Wine 10 gives cmd a console only there (with pipes
# alone, "start /b" left the program no console to attach to). The cursor codes are dropped.
in_console() {
    script -qec "$(printf '%q ' wine cmd /c "$@")" /dev/null </dev/null |
        sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}
out=$(in_console start /wait /b velkaro.exe --version 2>&1)
[ "$out" = "Velkaro 1.00" ] || fail "--version through start /wait /b printed '$out'"
status=0
wine cmd /c velkaro.exe --bogus >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "an unknown option through cmd /c ended with status $status, not 1"
echo "ok: from cmd.exe, --version prints Velkaro 1.00 and --help the usage (cmd /c and" \
    "start /wait /b), and cmd /c returns the status of an error"

# started_without_console ARGUMENT...: starts it so, and waits for the message box it then shows
started_without_console() {
    (
        status=0
        wine start /wait /unix "$PWD/velkaro.exe" "$@" >/dev/null 2>&1 || status=$?
        echo "$status" >"$work/status"
    ) >/dev/null 2>&1 &
    window_titled '^Velkaro$' 20 || fail "no message box for velkaro.exe $*"
}
# close_box: presses the box's OK button (IDOK), where Windows has it, and waits for the program
close_box() {
    local place x y w h
    place=$(wine "$rects_exe" control Velkaro 1 | tr -d '\r') || fail "no OK button in the message box"
    read -r x y w h <<<"$place"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    wait_until "$patience" test -s "$work/status" || fail "the program still runs after its message box closed"
    cat "$work/status"
    rm -f "$work/status"
}

started_without_console 数据.txt >/dev/null
import -window root "$shots/unknown_argument_box.png"
status=$(close_box)
[ "$status" -eq 1 ] || fail "without a console, an unknown argument ended with status $status, not 1"
echo "ok: without a console, an unknown argument shows a message box, then exit status 1"

started_without_console --help >/dev/null
import -window root "$shots/help_box.png"
status=$(close_box)
[ "$status" -eq 0 ] || fail "without a console, --help ended with status $status, not 0"
echo "ok: without a console, --help shows the usage in a message box, then exit status 0"
