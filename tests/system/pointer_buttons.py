# SPDX-License-Identifier: MIT
"""Prints the buttons of the X pointer held down, as the X server has them.

    pointer_buttons.py
The core pointer's button mask from XQueryPointer on $DISPLAY, 0 with no
button down: the state of the input the server has processed, so a click
that a window manager holds (a passive grab that freezes the pointer until
it lets the click through) still shows its button down. Through libX11 with
ctypes, which python3 has.
"""
import ctypes
import sys

BUTTONS = 0x1F00  # Button1Mask to Button5Mask

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("pointer_buttons.py: cannot open the X display")
windows = [ctypes.c_ulong(), ctypes.c_ulong()]
positions = [ctypes.c_int() for _ in range(4)]
mask = ctypes.c_uint()
x11.XQueryPointer(display, x11.XDefaultRootWindow(display),
                  *(ctypes.byref(v) for v in windows + positions), ctypes.byref(mask))
x11.XCloseDisplay(display)
print(mask.value & BUTTONS)
