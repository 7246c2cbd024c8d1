// SPDX-License-Identifier: MIT
// How readable drawn text is, measured from its pixels, for every colour test: contrast as WCAG 2
// defines it, written from that definition rather than taken from the program, and the text and
// background colours found in an image.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace velkaro::testing_support {

// WCAG 2's relative luminance of an sRGB colour: 0 for black, 1 for white.
[[nodiscard]] double relative_luminance(QRgb colour);
// WCAG 2's contrast ratio, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 to 21.
[[nodiscard]] double contrast_ratio(QRgb a, QRgb b);

struct TextColours {
    QRgb background;
    QRgb text;
    double ratio;
};
// Within `area` of `image`: the background is the most common colour, the text the colour that
// stands out most from it (where a stroke covers a whole pixel), and their contrast ratio.
[[nodiscard]] TextColours measure_text(const QImage& image, QRect area);

}  // namespace velkaro::testing_support
