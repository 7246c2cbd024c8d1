// SPDX-License-Identifier: MIT
#pragma once

namespace velkaro::ui {

// Installs Qt's own Simplified Chinese texts (the text boxes' context
// menus, for one) whatever the locale: the whole window is Chinese.
void install_qt_translation();

}  // namespace velkaro::ui
