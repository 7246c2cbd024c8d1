// SPDX-License-Identifier: MIT
#pragma once

namespace velkaro::ui {

// Sets up the running QApplication for the windows: its name and version, Qt's Chinese
// texts, the caption font for every text, readable tooltips and the program icon.
void set_up_application();

}  // namespace velkaro::ui
