// SPDX-License-Identifier: MIT
// The end of the program past a shutdown hang of Qt's Wayland plugin (wayland_exit_hang.cpp).
#pragma once

namespace velkaro::ui {

// On native Wayland, with the Qt versions whose plugin's shutdown can hang, makes the process end
// as the event loop returns (QCoreApplication::aboutToQuit), with status 0, the status of every
// end the program has (Exit, the last window closed); elsewhere does nothing.
void end_quickly_on_wayland();

}  // namespace velkaro::ui
