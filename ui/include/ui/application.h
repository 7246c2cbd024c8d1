// SPDX-License-Identifier: MIT
#pragma once

namespace velkaro::ui {

// Names the running QApplication and gives every window the program icon.
void set_up_application();

}  // namespace velkaro::ui
