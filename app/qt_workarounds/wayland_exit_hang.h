// SPDX-License-Identifier: MIT
// The end of the program past a shutdown hang of Qt's Wayland plugin.
#pragma once

namespace velkaro::ui {

// Called with exec()'s status once it has returned; gives it back for main()
// to return, except on native Wayland with the Qt versions where the plugin's
// shutdown can hang: there the process ends here, with that status.
[[nodiscard]] int quick_exit_on_wayland(int status);

}  // namespace velkaro::ui
