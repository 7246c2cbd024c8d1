#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears: Debian's Orca, on a private X server under openbox with a session bus
# and AT-SPI registry of its own, and speech-dispatcher with no sound device. orca_check.py
# presses 查询 for each kind of outcome and 应用举例 as a user does, and reads what Orca says;
# key_order_check.py closes the examples window by a double-click, types and clicks as a fast user
# does, and reads the boxes.
#   orca_test.sh PROGRAM EXAMPLES_TABLE_TSV
set -euo pipefail
program=$1
rows=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/accessibility_session.sh"

start_accessible_desktop
# speech-dispatcher aborts or hangs when it finds no sound device; a null one takes the sound.
# speech-dispatcher 0.12 tries PipeWire and PulseAudio first and then loads no output module: told
# to use ALSA, it plays into the null device.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'Include "/etc/speech-dispatcher/speechd.conf"\nAudioOutputMethod "alsa"\n' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

# A process of this user named orca, as the user's own screen reader is: the test's Orca runs
# beside it and leaves it alone (Orca's own launcher refuses to start beside it, and with
# --replace kills it).
mkdir "$scratch/stand-in"
cp /bin/sleep "$scratch/stand-in/orca"
"$scratch/stand-in/orca" 600 &
stand_in=$!
at_exit "kill $stand_in 2>/dev/null"

speech=$scratch/speech.log
: >"$speech"
/usr/bin/python3 "$here/orca_speech.py" "$speech" >"$scratch/orca.out" 2>&1 &
orca=$!
at_exit "kill $orca 2>/dev/null"
orca_on() { grep -q "Screen reader on" "$speech"; }
wait_until "$patience" orca_on || fail "Orca did not start: $(tail -n 20 "$scratch/orca.out")"

# Orca turns the program's accessibility on, as on a desktop.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export QT_QPA_PLATFORM=xcb
"$program" 2>"$scratch/program.err" &
app=$!
at_exit "kill $app 2>/dev/null"
wait_for_windows 1 >/dev/null

# Whether Orca still runs, where it fell silent: ended on its own, or alive but not told.
orca_state() { if running "$orca"; then echo "Orca still runs"; else echo "Orca had ended"; fi; }
PYTHONPATH=$here /usr/bin/python3 "$here/orca_check.py" "$speech" "$rows" ||
    fail "Orca did not say it ($(orca_state)): $(tail -n 20 "$speech")
Orca's output: $(tail -n 20 "$scratch/orca.out")"
# Last, as it leaves Orca 43 a backlog of events to work through: a fast user's keys and clicks.
PYTHONPATH=$here /usr/bin/python3 "$here/key_order_check.py" 20
# Qt's AT-SPI bridge warns of what it has handled as it should (doc/qt_workarounds.md): Qt 6.8 of
# Orca 48's subscription to windows being destroyed, which Qt never sends, and of Orca asking after
# the closed examples window; both of a key whose question to the registry got no answer in time,
# which the bridge then delivers, and of the late answer. Every other line fails.
handled='^qt\.accessibility\.atspi: (Subscription string not handled: .*"Window:Destroy:"|Could not find accessible on path: )'
handled+='|^QSpiApplication::keyEventError .*org\.freedesktop\.DBus\.Error\.NoReply'
handled+='|^QSpiApplication::notifyKeyboardListenerCallback with no queued key called$'
unexpected=$(grep -Ev "$handled" "$scratch/program.err" || true)
[ -z "$unexpected" ] || fail "the program wrote on standard error: $unexpected"
echo "ok: nothing on the program's standard error but the AT-SPI bridge's $(grep -c . "$scratch/program.err") notes"
running "$stand_in" || fail "the other process named orca was ended"
echo "ok: the other process named orca still runs"
