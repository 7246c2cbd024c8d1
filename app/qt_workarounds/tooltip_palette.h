// SPDX-License-Identifier: MIT
// Tooltips whose text stands out from their background, whatever the style
// and the desktop's theme choose. The program picks no tooltip colours of
// its own: the style draws the background (Windows' visual styles, Wine's
// among them, draw a themed panel) and takes the text colour from the theme,
// and some themes pair them badly.
#pragma once

#include <QColor>

class QWidget;

namespace velkaro::ui {

// WCAG 2 contrast ratio of two opaque colours, 1 to 21.
[[nodiscard]] double contrast_ratio(const QColor& a, const QColor& b);

// The background that the widget's style draws for a tooltip panel.
[[nodiscard]] QColor tooltip_background(const QWidget& tooltip);

// From now on, every tooltip shown whose text falls below 7:1 against its
// background is given black or white text, whichever stands out more.
void keep_tooltips_readable();

}  // namespace velkaro::ui
