#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader gets from the built program: on a private X server,
# session bus and AT-SPI registry, an AT-SPI client (atspi_check.py, with
# Debian's python3-pyatspi) reads both windows' controls, presses 查询 and
# 应用举例 through their actions and reads the result and the examples
# picture's description; then Exit, pressed the same way, ends the program.
#   atspi_test.sh PROGRAM EXAMPLES_TABLE_TSV
set -euo pipefail
program=$1
rows=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"

start_xvfb 1024 768
unset WAYLAND_DISPLAY WAYLAND_SOCKET
scratch=$(mktemp -d)
at_exit "rm -rf '$scratch'"
mkdir -m 700 "$scratch/runtime"
# The bus's, the registry's and the toolkit's files stay in the scratch folder.
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache

# A session bus of its own; the accessibility bus and its registry are
# started on it, as a desktop session starts them.
exec {address_fd}<> <(:)
dbus-daemon --session --nofork --nopidfile --print-address="$address_fd" 2>/dev/null &
bus=$!
at_exit "kill $bus 2>/dev/null"
read -r -t 10 -u "$address_fd" DBUS_SESSION_BUS_ADDRESS || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher=$!
at_exit "kill $launcher 2>/dev/null"
# Ready once it gives the accessibility bus's address; asked earlier, the
# session bus would start a second launcher for the program.
a11y_bus() {
    dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | grep -q 'unix:'
}
wait_until 10 a11y_bus || fail "the accessibility bus did not start"

# Qt exposes its tree when asked to, whatever the desktop's settings say.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
"$program" &
app=$!
# shellcheck disable=SC2016 # $app is read when the test ends
at_exit 'kill ${app:-} 2>/dev/null'
wait_for_windows 1 >/dev/null

/usr/bin/python3 "$here/atspi_check.py" "$rows" || fail "the AT-SPI check failed"
wait_for_windows 2 >/dev/null

# Exit through its action too: the client's calls leave the program whole.
/usr/bin/python3 - <<'PY' || fail "Exit could not be pressed through AT-SPI"
import pyatspi
app = next(a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "Velkaro")
window = next(w for w in app if w.childCount > 1)
button = next(c for c in window if c.getRoleName() == "push button" and c.name == "退出")
action = button.queryAction()
action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
PY
ended_by_exit "$app" "the program"
app=
echo "ok: Exit pressed through AT-SPI ends the program"
