# SPDX-License-Identifier: MIT
"""Typed keys and the click right after them, as a fast user gives them with Orca running.

Run by orca_test.sh with Debian's /usr/bin/python3 (pyatspi), once Orca and
the program run on the session's accessibility bus:
    key_order_check.py RUNS
Closes the examples window, if open, by a double-click on its picture. Then
through the X server (xdotool, in one command, so nothing comes between the
keys and the click): clicks into 主参数, types "50" and clicks 查询 at once,
and reads the result; then types "50", clicks into the grade box and types
"8" there, and reads both boxes. Each RUNS times; prints how many runs gave
what was typed, and fails unless every one did.
"""
import subprocess
import sys
import time

import pyatspi

from atspi_check import (PATIENCE, application, children, fail, poll, role_of, states, text,
                         windows)


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def xdotool(*steps):
    """One xdotool command: its steps follow each other with no gap but xdotool's own."""
    command = ["xdotool"]
    for step in steps:
        command += [str(part) for part in step]
    subprocess.run(command, check=True)


def click_at(point):
    return ["mousemove", *point, "click", "1"]


def typed(keys):
    return ["key", *keys]


def set_text(box, value):
    box.queryEditableText().setTextContents(value)
    poll(f"the text {value!r}", lambda: text(box) == value)


def within(seconds, condition):
    """Whether condition() turns true within the given time."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def main():
    runs = int(sys.argv[1])
    app = poll("the program on the accessibility bus", application)
    for examples_window in [w for w in windows(app) if w.childCount == 1]:
        xdotool(["mousemove", *centre(examples_window.getChildAtIndex(0)),
                 "click", "--repeat", "2", "--delay", "80", "1"])
        poll("the examples window closed by a double-click", lambda: len(windows(app)) == 1)
        print("ok: a double-click on the picture closes the examples window")
    main_window = poll("the main window", lambda: next(
        (w for w in windows(app) if w.childCount > 1), None))
    controls = {(role_of(c), c.name): c for c in children(main_window)}
    main_parameter = controls[("text", "主参数(mm)")]
    result = controls[("text", "公差值(mm)")]
    query = controls[("push button", "查询")]
    grade = children(next(c for c in controls.values() if role_of(c) == "combo box"))[1]
    main_box, grade_box, query_button = centre(main_parameter), centre(grade), centre(query)

    # The main window active, the focus in the main parameter, before the first run.
    xdotool(click_at(main_box))
    poll("the focus in the main parameter", lambda: "focused" in states(main_parameter))

    # Each loop stops at the first run that goes wrong: a key or click that went elsewhere is
    # waited for as long as a busy machine may take, once.
    right = 0
    for _ in range(runs):
        # The result box cleared first, so that a stale 0.012 cannot pass.
        set_text(main_parameter, "1200")
        xdotool(click_at(query_button))
        poll("the result cleared", lambda: text(result) == "")
        set_text(main_parameter, "")
        xdotool(click_at(main_box), typed("50"), click_at(query_button))
        # Cleared first, the box shows the query's result as soon as it has run.
        within(PATIENCE, lambda: text(result) != "")
        if text(result) != "0.012":
            break
        right += 1
    print(f"{'ok' if right == runs else 'FAIL'}: \"50\" typed and 查询 clicked at once gave 0.012"
          f" in {right} of {runs} runs" + (f", then {text(result)!r}" if right < runs else ""))
    queries_right = right

    right = 0
    for _ in range(runs):
        set_text(main_parameter, "")
        set_text(grade, "")
        xdotool(click_at(main_box), typed("50"), click_at(grade_box), typed("8"))
        # The three keys in the two boxes, wherever each landed.
        within(PATIENCE, lambda: len(text(main_parameter)) + len(text(grade)) == 3)
        if (text(main_parameter), text(grade)) != ("50", "8"):
            break
        right += 1
    print(f"{'ok' if right == runs else 'FAIL'}: \"50\" typed, the grade box clicked and \"8\" typed"
          f" left each box with its keys in {right} of {runs} runs"
          + (f", then {text(main_parameter)!r} and {text(grade)!r}" if right < runs else ""))
    if queries_right != runs or right != runs:
        fail("a click overtook the keys typed before it")


if __name__ == "__main__":
    main()
