# SPDX-License-Identifier: MIT
"""What Orca says as a user queries and opens the examples window.

Run by orca_test.sh with Debian's /usr/bin/python3 (pyatspi), with Orca and
the program running on the session's accessibility bus:
    orca_check.py SPEECH_LOG EXAMPLES_TABLE_TSV
For each kind of outcome it fills in the boxes through AT-SPI, puts the
focus on 查询 and presses Space as a user does (xdotool), and waits for Orca
to say the outcome; Tab from 应用举例 into the grade box, where Orca must say
its caption once; then it does the same with 应用举例 and waits for the
table's rows. Prints what Orca said after each key.
"""
import subprocess
import sys
import time

from atspi_check import (application, children, fail, poll, qt_version, read_rows, role_of,
                         states, windows)

# Each query, the value the result box shows after it (None: none) and what
# Orca must say of it: why the box was cleared, what the value rests on, why it
# was left as it was, or the part of the main parameter that was not read.
QUERIES = [
    ("1200", "7", None, "公差值已清空：L = 1200 mm 不在 0 < L ≤ 1000 mm 之内"),
    ("50", "7", "0.012", "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"),
    ("50", "abc", "0.012", "公差等级不是数字；显示的仍是之前查询的结果"),
    ("40,5", "7", "0.01", "主参数只读了“40”，没有读“,5”；L = 40 mm（25 < L ≤ 40），7 级：0.01 mm = 10 µm"),
]


def heard_outcome(announced, value, description):
    """What Orca says of an outcome: with Qt 6.8 the program's announcement,
    the focus staying on 查询; before it, the result box, where the focus
    went: its name, its value whole (an utterance of its own), and its
    description."""
    if announced:
        return [f"'公差值(mm)：{value}。{description}" if value else f"'{description}"]
    return ["公差值(mm) read only text"] + ([f"'{value}.'"] if value else []) + [description]


class Speech:
    """The speech log from a mark on: what Orca said since."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def said(self):
        with open(self.path, encoding="utf-8") as log:
            return log.read()[self.start:]

    def mark(self):
        with open(self.path, encoding="utf-8") as log:
            self.start = len(log.read())

    def hear(self, what, *texts):
        poll(f"Orca to say {what}", lambda: all(text in self.said() for text in texts))


def press_key(key):
    subprocess.run(["xdotool", "key", key], check=True)


def focus_and_press(speech, control):
    """Puts the focus on a button, unless it is there, waits until Orca has
    said so, presses Space."""
    if "focused" not in states(control):
        speech.mark()
        control.queryComponent().grabFocus()
        # Orca 43 says "push button", Orca 48 "button".
        poll(f"Orca to say {control.name} has the focus",
             lambda: any(f"{control.name} {kind}" in speech.said()
                         for kind in ("push button", "button")))
    speech.mark()
    press_key("space")


def main():
    speech = Speech(sys.argv[1])
    rows_path = sys.argv[2]
    app = poll("the program on the accessibility bus", application)
    main_window = poll("the main window", lambda: windows(app)[0] if app.childCount == 1 else None)
    speech.hear("the window and its focus", "Velkaro", "公差值(mm) read only text")
    controls = {(role_of(c), c.name): c for c in children(main_window)}
    main_parameter = controls[("text", "主参数(mm)")]
    grade = children(next(c for c in controls.values() if role_of(c) == "combo box"))[1]

    announced = qt_version(app) >= (6, 8)
    query = controls[("push button", "查询")]
    for main_text, grade_text, value, description in QUERIES:
        main_parameter.queryEditableText().setTextContents(main_text)
        grade.queryEditableText().setTextContents(grade_text)
        focus_and_press(speech, query)
        speech.hear(f"the outcome of {main_text}/{grade_text}",
                    *heard_outcome(announced, value, description))
        if announced and "focused" not in states(query):
            fail(f"the focus left 查询 after the query {main_text}/{grade_text}")
        print(f"ok: after Space on 查询 for {main_text}/{grade_text} Orca says:")
        print(speech.said(), end="")

    # Tab from 应用举例 into the grade box: Orca says its caption once, though its line edit
    # (where Windows' UI Automation puts the focus) is named as the box is.
    speech.mark()
    controls[("push button", "应用举例")].queryComponent().grabFocus()
    poll("Orca to say 应用举例 has the focus", lambda: "应用举例" in speech.said())
    speech.mark()
    press_key("Tab")
    speech.hear("the grade box", "公差等级", "combo box")
    time.sleep(2)  # for anything more it would say of the box
    if speech.said().count("公差等级") != 1:
        fail(f"Orca says the grade box's caption more than once: {speech.said()!r}")
    print("ok: Tab into the grade box, Orca says:")
    print(speech.said(), end="")

    title, rows = read_rows(rows_path)
    focus_and_press(speech, controls[("push button", "应用举例")])
    lines = [f"{grades} 级：{examples}" for grades, examples in rows]
    speech.hear("the picture and its table", f"{title} image", *lines)
    print("ok: opening the examples window, Orca says:")
    print(speech.said(), end="")


if __name__ == "__main__":
    main()
