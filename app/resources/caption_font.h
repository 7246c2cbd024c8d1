// SPDX-License-Identifier: MIT
// The program's own font for every caption, button text and the digits in
// the boxes: a small subset of a CJK font, compiled in, so that the windows
// look the same on every system and need no CJK font installed.
#pragma once

#include <QFont>

namespace velkaro::ui {

// The caption font at the size the fixed layout is drawn with. Registers
// the font from the program's resources on first use.
QFont caption_font();

// Has Qt build its font database anew from fontconfig's current configuration, the caption
// font in it as before.
void rebuild_font_database();

}  // namespace velkaro::ui
