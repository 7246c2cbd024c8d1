// SPDX-License-Identifier: MIT
#include "qt_workarounds/qt_workarounds.h"

#include "qt_workarounds/line_edit_text_runs.h"
#include "qt_workarounds/theme_font.h"
#include "qt_workarounds/tooltip_palette.h"
#include "qt_workarounds/wayland_exit_hang.h"
#include "qt_workarounds/wayland_hide_race.h"
#include "qt_workarounds/wayland_notes.h"

namespace velkaro::ui {

// Runs each mend's installer once, in turn. The fonts are not given here: give_fonts is only
// handed to keep_fonts_against_themes, which calls it after a later change of the application
// font.
void install_qt_workarounds(void (*give_fonts)()) {
    mend_line_edit_accessibility();
    keep_tooltips_readable();
    keep_fonts_against_themes(give_fonts);
    guard_window_closes();
    end_quickly_on_wayland();
    quiet_handled_wayland_notes();
}

}  // namespace velkaro::ui
