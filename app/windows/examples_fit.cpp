// SPDX-License-Identifier: MIT
#include "windows/examples_fit.h"

#include <algorithm>
#include <cmath>

namespace velkaro::ui {
namespace {

// The box's sunken border covers the picture's top and left 2 pixels of the
// client area; the rest of the client area shows the table.
constexpr int kBorder = 2;
constexpr QSize kTableInView = kExamplesClientSize - QSize(kBorder, kBorder);
constexpr qreal kSmallestScale = 0.2;

int scaled(int length, qreal scale) {
    // The margin absorbs the rounding of room / length * length.
    return kBorder + static_cast<int>(std::floor(length * scale + 1e-6));
}

}  // namespace

ExamplesFit fit_examples_window(QSize room) {
    if (room.width() >= kExamplesClientSize.width() &&
        room.height() >= kExamplesClientSize.height()) {
        return {kExamplesClientSize, 1.0};
    }
    const qreal by_width = static_cast<qreal>(room.width() - kBorder) / kTableInView.width();
    const qreal by_height = static_cast<qreal>(room.height() - kBorder) / kTableInView.height();
    const qreal scale = std::clamp(std::min(by_width, by_height), kSmallestScale, 1.0);
    const QSize client(scaled(kTableInView.width(), scale), scaled(kTableInView.height(), scale));
    // Whole pixels on one side leave a fraction on the other: the picture
    // takes the smaller scale, so that none of the table is cut off.
    const qreal picture_scale =
        std::min(static_cast<qreal>(client.width() - kBorder) / kTableInView.width(),
                 static_cast<qreal>(client.height() - kBorder) / kTableInView.height());
    return {client, picture_scale};
}

}  // namespace velkaro::ui
