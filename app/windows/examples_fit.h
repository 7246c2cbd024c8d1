// SPDX-License-Identifier: MIT
// How large the examples window can be on a screen: as designed where that
// fits, else smaller, its picture scaled down with its aspect kept.
#pragma once

#include <QSize>

namespace velkaro::ui {

// The client area as designed, in logical pixels.
inline constexpr QSize kExamplesClientSize{504, 536};

struct ExamplesFit {
    QSize client_size;    // logical pixels
    qreal picture_scale;  // of the picture's designed size; 1 where it fits
};

// The largest client size up to the designed one that fits in `room`, the
// logical pixels a screen's available area leaves inside the window frame.
// What stays in view of the picture, the table inside the box's 2-pixel
// border, keeps its shape; a room too small for a fifth of it counts as
// that fifth.
[[nodiscard]] ExamplesFit fit_examples_window(QSize room);

}  // namespace velkaro::ui
