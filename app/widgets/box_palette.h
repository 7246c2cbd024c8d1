// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

class QWidget;

namespace velkaro::ui {

// Gives a text or combo box its designed background and, with it, fixed text colours in every
// state (selected text and a drop-down list's highlighted row included): a dark colour
// scheme's light text would be unreadable on the light backgrounds.
void set_box_palette(QWidget& box, const QColor& background);

}  // namespace velkaro::ui
