// SPDX-License-Identifier: MIT
// Where hiding a window can crash the program (native Wayland, with a Qt the race was seen in:
// wayland_hide_race.cpp), the program ends before its last window would be hidden, and hides any
// other at a safe moment. Elsewhere this does nothing.
#pragma once

namespace velkaro::ui {

// Makes the close of the last window that keeps the program running end the process there, and
// the close of any other hide it only when that is safe. Call once the QApplication exists.
void guard_window_closes();

}  // namespace velkaro::ui
