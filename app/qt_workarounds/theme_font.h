// SPDX-License-Identifier: MIT
// The program's fonts kept when a platform theme sets an application font
// of its own while the program runs.
#pragma once

namespace velkaro::ui {

// Calls `give_fonts` again, once the theme's change is done, whenever the
// application font changes: `give_fonts` sets the application font and the
// fonts given for classes.
void keep_fonts_against_themes(void (*give_fonts)());

}  // namespace velkaro::ui
