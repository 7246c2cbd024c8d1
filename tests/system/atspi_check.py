# SPDX-License-Identifier: MIT
"""What a screen reader reads of the running program, through AT-SPI.

Run by atspi_test.sh with Debian's /usr/bin/python3 (pyatspi) on the session
bus the program is registered on:
    atspi_check.py EXAMPLES_TABLE_TSV
Checks the roles, names, relations, states and descriptions of every control
of both windows, presses 查询 through the action interface and reads the
result's text and description, and that the focus stayed on 查询 (Qt 6.8,
which announces the result) or moved to the result box (the accessibility bus
is on) and Tab leads back to 查询, opens the examples window the same way and
reads its picture's name and description against the table's rows. Leaves
the program running with both windows open; prints one "ok:" line a check.
"""
import subprocess
import sys
import time

import pyatspi


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


# How long a check waits for what it expects, as the shell helpers' patience: a bound against a
# hang, not a speed, so long enough for a machine whose every core is busy with other work.
PATIENCE = 60


def poll(what, condition, seconds=PATIENCE):
    """The first true value of condition() within the given time."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # the tree is still being built or changed
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Velkaro":
            return app
    return None


# The role names the checks use, whatever the AT-SPI library spells them (at-spi2-core 2.56 of
# Debian 13 says "button" where 2.46 of Debian 12 says "push button").
ROLE_NAMES = {pyatspi.ROLE_PUSH_BUTTON: "push button"}


def role_of(accessible):
    return ROLE_NAMES.get(accessible.getRole(), accessible.getRoleName())


def qt_version(app):
    """The Qt version the program runs with, as (major, minor)."""
    return tuple(int(part) for part in app.toolkitVersion.split(".")[:2])


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def related(accessible, relation):
    names = []
    for rel in accessible.getRelationSet():
        if rel.getRelationType() == relation:
            names += [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return names


def role_of(accessible):
    """The role as AT-SPI numbers it, in words: its name for itself changed between releases
    (a push button's is "push button" with Debian 12's at-spi2-core, "button" with Debian 13's)."""
    return str(pyatspi.Role(int(accessible.getRole())))[len("ROLE_"):].lower().replace("_", " ")


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def text(accessible):
    return accessible.queryText().getText(0, -1)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{accessible.name} has no Press action, only {names}")
    action.doAction(names.index("Press"))


def expect(what, actual, wanted):
    if actual != wanted:
        fail(f"{what} is {actual!r}, not {wanted!r}")
    print(f"ok: {what} is {wanted!r}")


# The main window's controls in their order in the tree: role, name, the
# label naming it (labelled-by) or the control a label names (label-for).
LABELLED_BY = pyatspi.RELATION_LABELLED_BY
LABEL_FOR = pyatspi.RELATION_LABEL_FOR
MAIN_CONTROLS = [
    ("text", "主参数(mm)", LABELLED_BY, ["主参数(mm)"]),
    # On Linux Qt names an editable combo box by its text and leaves its
    # caption to the labelled-by relation.
    ("combo box", "7", LABELLED_BY, ["公差等级"]),
    ("push button", "应用举例", None, None),
    ("push button", "退出", None, None),
    ("push button", "查询", None, None),
    ("text", "公差值(mm)", LABELLED_BY, ["公差值(mm)"]),
    ("label", "主参数(mm)", LABEL_FOR, ["主参数(mm)"]),
    ("label", "公差等级", LABEL_FOR, ["7"]),
    ("label", "公差值(mm)", LABEL_FOR, ["公差值(mm)"]),
]


def check_main_window(window):
    expect("the main window's role", role_of(window), "filler")
    expect("the main window's name", window.name, "Velkaro")
    controls = children(window)
    expect("the main window's controls",
           [(role_of(c), c.name) for c in controls],
           [(role, name) for role, name, _, _ in MAIN_CONTROLS])
    for control, (role, name, relation, targets) in zip(controls, MAIN_CONTROLS):
        if relation is not None:
            expect(f"the {role} {name}'s {relation.value_nick}", related(control, relation),
                   targets)
        expect(f"the {role} {name}'s description before a query", control.description, "")
    by_name = {(role_of(c), c.name): c for c in controls}
    main_parameter = by_name[("text", "主参数(mm)")]
    result = by_name[("text", "公差值(mm)")]
    expect("the main parameter's text", text(main_parameter), "50")
    grade_edit = children(by_name[("combo box", "7")])[1]
    expect("the grade's text", text(grade_edit), "7")
    # Named as the box is, for Windows' UI Automation, which puts the focus on it; Orca reads the
    # box (orca_check.py).
    expect("the grade box's line edit's name", grade_edit.name, "公差等级")
    expect("the result's text before a query", text(result), "")
    if "read only" in states(main_parameter):
        fail("the main parameter box is read-only")
    if "read only" not in states(result):
        fail("the result box is not read-only")
    print("ok: the main parameter box is editable, the result box read-only")
    grades = children(children(by_name[("combo box", "7")])[0])
    expect("the grade list", [(role_of(g), g.name) for g in grades],
           [("list item", str(grade)) for grade in range(1, 13)])
    return by_name


def read_rows(path):
    with open(path, encoding="utf-8") as table:
        lines = [line.rstrip("\r\n") for line in table if "\t" in line]
    title = lines[0].split("\t")[1]
    return title, [tuple(line.split("\t")) for line in lines[1:]]


def check_examples_window(app, press_open, rows_path):
    press_open()
    # The main window holds nine controls, the examples window one.
    examples_window = poll("the examples window",
                           lambda: next((w for w in windows(app) if w.childCount == 1), None))
    expect("the examples window's role", role_of(examples_window), "filler")
    expect("the examples window's name", examples_window.name, "Velkaro")
    picture = examples_window.getChildAtIndex(0)
    title, rows = read_rows(rows_path)
    expect("the picture's role", role_of(picture), "image")
    expect("the picture's name", picture.name, title)
    described = picture.description.split("\n")
    expect("the picture's description",
           described, [f"{grades} 级：{examples}" for grades, examples in rows])
    grades = [grade for grades, _ in rows for grade in grades.split("、")]
    expect("the grades the description covers", grades, [str(g) for g in range(1, 13)])
    poll("the focus on the picture", lambda: {"focusable", "focused"} <= states(picture))
    print("ok: the picture has the focus as the window opens")
    box = picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width < 500 or box.height < 500:
        fail(f"the picture is {box.width} x {box.height} on the screen")
    print(f"ok: the picture is {box.width} x {box.height} on the screen")


def main():
    rows_path = sys.argv[1]
    app = poll("the program on the accessibility bus", application)
    main_window = poll("the main window", lambda: windows(app)[0] if app.childCount == 1 else None)
    controls = check_main_window(main_window)
    result = controls[("text", "公差值(mm)")]

    query = controls[("push button", "查询")]
    query.queryComponent().grabFocus()
    poll("the focus on 查询", lambda: "focused" in states(query))
    press(query)
    poll("the result 0.012", lambda: text(result) == "0.012")
    expect("the result's text after the query 50, 7", text(result), "0.012")
    explanation = "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"
    poll("the result's description", lambda: result.description == explanation)
    expect("the result's description", result.description, explanation)
    if qt_version(app) >= (6, 8):
        # Qt 6.8 announces the result: the focus stays on 查询 for the next query.
        expect("the focus on 查询 after the query", "focused" in states(query), True)
    else:
        # Before it, with the accessibility bus on, a query moves the focus to the result box,
        # where a screen reader speaks; Tab leads back to 查询, as for everyone.
        poll("the focus on the result box", lambda: "focused" in states(result))
        print("ok: the result box has the focus after the query")
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        poll("the focus back on 查询", lambda: "focused" in states(query))
        print("ok: Tab from the result box leads to 查询")

    check_examples_window(app, lambda: press(controls[("push button", "应用举例")]), rows_path)


if __name__ == "__main__":
    main()
