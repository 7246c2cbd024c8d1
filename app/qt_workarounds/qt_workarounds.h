// SPDX-License-Identifier: MIT
// What the program does past faults of Qt's: one file a fault in this folder, each saying the
// fault and the versions it was seen in, guarded by them; doc/qt_workarounds.md has how each was
// measured and a report for Qt's bug tracker. Start-up reaches them through this header alone.
#pragma once

#include "qt_workarounds/pointer_after_keys.h"
#include "qt_workarounds/wayland_inexact_scale.h"

namespace velkaro::ui {

// Installs each mend through the hook Qt offers for it (an accessible factory, event filters, a
// signal), where its fault can occur. Call once the QApplication exists, after the program's
// fonts are given; `give_fonts` gives them again when a platform theme replaces them.
void install_qt_workarounds(void (*give_fonts)());

}  // namespace velkaro::ui
