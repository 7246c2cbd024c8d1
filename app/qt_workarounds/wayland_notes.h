// SPDX-License-Identifier: MIT
// Qt's Wayland plugin and widgets write warnings on standard error about what they have handled
// (wayland_notes.cpp); on native Wayland, with the Qt versions they were seen in, the program
// leaves those lines out and passes every other message on as before.
#pragma once

namespace velkaro::ui {

// Installs the message handler that drops those lines; call once the QApplication exists.
void quiet_handled_wayland_notes();

}  // namespace velkaro::ui
