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

// Makes the caption font the application's font and that of context menus
// and tooltips, and keeps it so when a desktop theme sets fonts of its own
// while the program runs.
void use_caption_font_everywhere();

}  // namespace velkaro::ui
