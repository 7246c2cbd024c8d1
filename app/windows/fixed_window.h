// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

class QWidget;

namespace velkaro::ui {

// Makes `window` a top-level window named `name` (its objectName) and titled "Velkaro", of
// the fixed client size `size`, with minimize and close buttons only and every text in the
// caption font.
void set_up_fixed_window(QWidget& window, const char* name, QSize size);

}  // namespace velkaro::ui
