#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a Windows screen reader reads of the program through UI Automation, read under Wine (10 or
# later; Wine 8 has no UI Automation client, and the test says so and is skipped) by
# uia_reader.exe in a fresh prefix on an X server: both windows' controls, names, AutomationIds
# (the objectNames), the boxes' read-only state and descriptions, the focus order by Tab, where
# the focus goes after a query (Qt before 6.8) or the announcement the query raises (Qt 6.8,
# read from Wine's trace of the program: Wine delivers no notification events), and the focus
# events after the examples window opens and after it closes: the program raises one, on the
# control; what Wine's UI Automation adds of its own is shown, and doc/windows.md says why.
#   uia_test.sh PACKAGE_DIR UIA_READER QT_VERSION EXAMPLES_TABLE_TSV OUTPUT_DIR
set -euo pipefail
package=$1
reader=$(realpath "$2")
qt_version=$3
rows=$(realpath "$4")
mkdir -p "$5"
out=$(realpath "$5")
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../system/x11_helpers.sh"
source "$here/wine_env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-uia.XXXXXX")
at_exit "rm -rf '$work'"
keep_host_out
start_xvfb 1024 768
make_wine_prefix "$work"
wine_version=$(wine --version)
echo "uia_test: $wine_version, Qt $qt_version"

# Wine's trace of its UI Automation in the program: which events the program itself raises, and
# when, in the milliseconds the reader gives its steps in.
cd "$package"
WINEDEBUG=+timestamp,trace+uiautomation,fixme+uiautomation wine velkaro.exe \
    >"$out/program.txt" 2>"$out/program-trace.txt" &
program=$!
# shellcheck disable=SC2016 # expanded at exit: by then the program may have ended
at_exit 'if [ -n "$program" ]; then kill "$program" 2>/dev/null; fi'
wait_for_windows 1 >/dev/null

status=0
timeout 180 wine "$reader" >"$out/uia.txt" 2>"$out/uia-errors.txt" || status=$?
if [ "$status" -eq 77 ]; then
    echo "uia_test: skipped: $wine_version has no UI Automation client ($(sed -n 's/^note //p' "$out/uia.txt"));" \
        "./dev test reads the program under Debian 13's Wine 10"
    exit 77
fi
[ "$status" -eq 0 ] || fail "uia_reader ended with status $status: $(cat "$out/uia-errors.txt")"
# Qt 6.8 begins each AutomationId with the application's class name, and gives a control with no
# objectName (the grade box's line edit) its class name where Qt 6.4 gives it none; the
# reading is checked without the first.
sed 's/ QApplication\./ /g' "$out/uia.txt" >"$out/uia-ids.txt"
if [ "$(printf '%s\n' "$qt_version" 6.8 | sort -V | head -n 1)" = 6.8 ]; then
    qt_6_8=1 grade_edit=Form1.Cdj.velkaro::ui::NumberLineEdit
else
    qt_6_8='' grade_edit=''
fi
ended_by_exit "$program" "the program" "Tab to 退出 and Enter"
program=
echo "ok: the program ends with status 0 on Tab to 退出 and Enter"

# expect WHAT EXPECTED ACTUAL: the same lines, or a failure that shows both.
expect() {
    if [ "$2" != "$3" ]; then
        printf 'expected:\n%s\nread:\n%s\n' "$2" "$3" >&2
        fail "$1 is not as expected (whole reading: $out/uia.txt)"
    fi
    echo "ok: $1"
}
# The elements printed from the step $1 on (from the start, for none) to the next step: each
# one's depth, control type, AutomationId, name, focusability and description, and the read-only
# state of the edit boxes (Qt reports others' as its versions have it).
tree() {
    awk -v from="$1" '
        BEGIN { on = (from == "") }
        $1 == "step" { on = ($2 == from) }
        $1 == "element" && on {
            if ($3 != "Edit") sub(/\|read-only=[^|]*/, "")
            print
        }' "$out/uia-ids.txt"
}
# The focus events the reader saw after step $1, one a line: "CONTROL_TYPE AUTOMATION_ID|NAME",
# or with "at MS ms" after it when $2 is "timed".
events() {
    awk -v step="$1" -v timed="${2:-}" '$1 == "event" && $2 == step {
        ms = $3
        $1 = $2 = $3 = ""
        sub(/^ +/, "")
        print (timed ? $0 " at " ms " ms" : $0)
    }' "$out/uia-ids.txt"
}
# How many calls of Wine's UI Automation the program made during step $1 whose trace line matches
# the extended regular expression $2, by Wine's trace of the program and the step's times.
raised() {
    local range
    range=$(awk -v step="$1" '$1 == "step" && $2 == step { print $3, $4; exit }' "$out/uia.txt")
    [ -n "$range" ] || fail "the reader has no step $1"
    # shellcheck disable=SC2086 # the two numbers
    set -- "$2" $range
    # Through the environment: awk would read the backslashes of -v's value as escapes.
    what=$1 awk -F: -v start="$2" -v end="$3" '
        BEGIN { what = ENVIRON["what"] }
        { ms = int($1 * 1000 + 0.5) }
        ms >= start && ms <= end && $0 ~ what { n++ }
        END { print n + 0 }' "$out/program-trace.txt"
}
# check_window_step STEP CONTROL WINDOW: during STEP the program raised one focus event
# (UIA_AutomationFocusChangedEventId, 20005), and the first the reader saw is on CONTROL
# ("TYPE ID|NAME"); the reader's others are Wine's own (doc/windows.md), on CONTROL again or on
# WINDOW, and are shown.
check_window_step() {
    local step=$1 control=$2 window=$3 own seen line
    own=$(raised "$step" 'UiaRaiseAutomationEvent \([0-9A-F]+, 20005\)')
    seen=$(events "$step")
    [ "$own" -eq 1 ] || fail "after $step the program raised $own focus events, not 1; read: $seen"
    [ "$(head -n 1 <<<"$seen")" = "$control" ] ||
        fail "after $step the first focus event is on $(head -n 1 <<<"$seen"), not $control"
    echo "ok: after $step the program raises one focus event, on $control"
    while IFS= read -r line; do
        [ -z "$line" ] || [ "$line" = "$control" ] || [ "$line" = "$window" ] ||
            fail "after $step a focus event on $line, neither $control nor its window"
    done < <(tail -n +2 <<<"$seen")
    if [ "$(wc -l <<<"$seen")" -gt 1 ]; then
        echo "note: after $step Wine's UI Automation adds from the window's EVENT_OBJECT_FOCUS:" \
            "$(events "$step" timed | tail -n +2 | paste -sd ';' -)"
    fi
}

expect "the main window's controls" "$(cat <<TREE
element 0 Window Form1|Velkaro|focusable=yes|description=
element 1 Edit Form1.TD|主参数(mm)|read-only=no|focusable=yes|description=
element 1 ComboBox Form1.Cdj|公差等级|focusable=yes|description=
element 2 Edit $grade_edit|公差等级|read-only=no|focusable=yes|description=
element 1 Button Form1.Command应用举例|应用举例|focusable=yes|description=
element 1 Button Form1.Command退出|退出|focusable=yes|description=
element 1 Button Form1.Command查询|查询|focusable=yes|description=
element 1 Edit Form1.Tgcz|公差值(mm)|read-only=yes|focusable=yes|description=
element 1 Text Form1.Label1|主参数(mm)|focusable=no|description=
element 1 Text Form1.Label2|公差等级|focusable=no|description=
element 1 Text Form1.Label3|公差值(mm)|focusable=no|description=
TREE
)" "$(tree "")"

expect "the focus order by Tab, from the result box" "$(cat <<ORDER
focus 1 Form1.Command查询|查询
focus 2 Form1.Command退出|退出
focus 3 Form1.Command应用举例|应用举例
focus 4 $grade_edit|公差等级
focus 5 Form1.TD|主参数(mm)
focus 6 Form1.Tgcz|公差值(mm)
focus 7 Form1.Command查询|查询
ORDER
)" "$(grep '^focus ' "$out/uia-ids.txt")"

expect "the result's full description after the query 50, 7" \
    "description Form1.Tgcz L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm" \
    "$(grep '^description Form1.Tgcz ' "$out/uia-ids.txt")"
if grep -qx 'value Form1.Tgcz unreadable' "$out/uia.txt"; then
    echo "note: the result's value cannot be read here: $wine_version implements no Value pattern"
else
    expect "the result's value" "value Form1.Tgcz 0.012" "$(grep '^value Form1.Tgcz ' "$out/uia.txt")"
fi
if [ -n "$qt_6_8" ]; then
    # Qt 6.8 announces the outcome, the focus staying on 查询.
    expect "the focus events after the query" "" "$(events query)"
    # NotificationKind_Other (4), NotificationProcessing_ImportantAll (0), the message beginning
    # “公差值(mm)：0.012。L = 50 mm”, as Wine's trace spells it.
    notified=$(raised query 'UiaRaiseNotificationEvent \([0-9A-F]+, 4, 0, L"\\516c\\5dee\\503c\(mm\)\\ff1a0\.012\\3002L = 50 mm')
    [ "$notified" -eq 1 ] ||
        fail "the query raised $notified UI Automation notifications of its outcome, not 1"
    echo "ok: the query raises one UI Automation notification of its outcome, important, the" \
        "focus staying on 查询 (Wine delivers no notification to a client)"
else
    expect "the focus events after the query (Qt $qt_version: the focus moves to the result)" \
        "Edit Form1.Tgcz|公差值(mm)" "$(events query | tail -n 1)"
fi

# The picture's description: the table's rows, "GRADES 级：EXAMPLES", a line each.
description=$(awk -F'\t' 'NF == 2 && n++ { printf "%s%s 级：%s", sep, $1, $2; sep = "\\n" }' "$rows")
expect "the examples window's controls" "$(cat <<TREE
element 0 Window Form应用举例|Velkaro|focusable=yes|description=
element 1 Image Form应用举例.Picture1|应用举例|focusable=yes|description=$description
TREE
)" "$(tree open)"

check_window_step open "Image Form应用举例.Picture1|应用举例" "Window Form应用举例|Velkaro"
check_window_step close "Button Form1.Command应用举例|应用举例" "Window Form1|Velkaro"
