#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader gets from the built program: on a private X server
# under openbox, session bus and AT-SPI registry, with no screen reader
# running (as with an on-screen keyboard), an AT-SPI client (atspi_check.py,
# with Debian's python3-pyatspi) reads both windows' controls, presses 查询
# and 应用举例 through their actions and reads the result, where the focus
# went, and the examples picture's description; then Exit, pressed the same
# way, ends the program.
#   atspi_test.sh PROGRAM EXAMPLES_TABLE_TSV
set -euo pipefail
program=$1
rows=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/x11_helpers.sh"
source "$here/accessibility_session.sh"

start_accessible_desktop

# Qt exposes its tree when asked to, whatever the desktop's settings say.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
controls_by=atspi
start_program "$program"

/usr/bin/python3 "$here/atspi_check.py" "$rows" || fail "the AT-SPI check failed"
wait_for_windows 2 >/dev/null

# Exit through its action too: the client's calls leave the program whole.
/usr/bin/python3 - <<'PY' || fail "Exit could not be pressed through AT-SPI"
import pyatspi
app = next(a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "Velkaro")
window = next(w for w in app if w.childCount > 1)
button = next(c for c in window if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "退出")
action = button.queryAction()
action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
PY
ended_by_exit "$app" "the program"
app=
echo "ok: Exit pressed through AT-SPI ends the program"
