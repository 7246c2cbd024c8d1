#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears: Debian's Orca, on a private X server under openbox with a session bus
# and AT-SPI registry of its own, and speech-dispatcher with no sound device. orca_check.py
# presses 查询 for each kind of outcome and 应用举例 as a user does, and reads what Orca says.
#   orca_test.sh PROGRAM EXAMPLES_TABLE_TSV
set -euo pipefail
program=$1
rows=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/accessibility_session.sh"

start_accessible_desktop
# speech-dispatcher aborts or hangs when it finds no sound device; a null one takes the sound.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

speech=$scratch/speech.log
: >"$speech"
/usr/bin/python3 "$here/orca_speech.py" "$speech" --replace >"$scratch/orca.out" 2>&1 &
orca=$!
at_exit "kill $orca 2>/dev/null"
orca_on() { grep -q "Screen reader on" "$speech"; }
wait_until 30 orca_on || fail "Orca did not start: $(tail -n 20 "$scratch/orca.out")"

# Orca turns the program's accessibility on, as on a desktop.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export QT_QPA_PLATFORM=xcb
"$program" &
app=$!
at_exit "kill $app 2>/dev/null"
wait_for_windows 1 >/dev/null

PYTHONPATH=$here /usr/bin/python3 "$here/orca_check.py" "$speech" "$rows" ||
    fail "Orca did not say it: $(tail -n 20 "$speech")"
