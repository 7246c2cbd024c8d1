# SPDX-License-Identifier: MIT
"""Where a control of the running program is, found through AT-SPI as a screen reader finds it.

Run by x11_helpers.sh's control, with Debian's /usr/bin/python3 (pyatspi), on the session bus the
program is registered on:
    control_place.py "ROLE|NAME"
Prints "x y width height" on the screen of the first showing control of the program's windows
with that role and name (any name when NAME is empty); of a combo box, its text field, where a
person clicks to type. Fails, naming it, when there is none within a minute.
"""
import sys

import pyatspi

from atspi_check import application, children, poll, role_of, windows


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def found(role, name):
    app = application()
    if app is None:
        return None
    for window in windows(app):
        for control in children(window):
            if role_of(control) == role and (not name or control.name == name) and showing(control):
                if role == "combo box":
                    control = next(c for c in children(control) if role_of(c) == "text")
                extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if extents.width > 0 and extents.height > 0:
                    return f"{extents.x} {extents.y} {extents.width} {extents.height}"
    return None


def main():
    role, _, name = sys.argv[1].partition("|")
    print(poll(f"a {role} {name!r} of the program through AT-SPI", lambda: found(role, name)))


if __name__ == "__main__":
    main()
