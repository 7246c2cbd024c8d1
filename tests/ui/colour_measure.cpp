// SPDX-License-Identifier: MIT
#include "colour_measure.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velkaro::testing_support {

// Each channel is linearised on its own: 0 to 10 by the straight piece (10 / 255 is 0.0392), 11
// and up by the power. The alpha byte plays no part.
double relative_luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast_ratio(QRgb a, QRgb b) {
    // The list form returns values; the two-argument one, references to the temporaries.
    const auto [darker, lighter] = std::minmax({relative_luminance(a), relative_luminance(b)});
    return (lighter + 0.05) / (darker + 0.05);
}

TextColours measure_text(const QImage& image, QRect area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // `area` must lie inside the image. Forcing alpha to opaque keeps equal colours from
            // being counted apart.
            ++counts[image.pixel(x, y) | 0xff000000U];
        }
    }
    if (counts.empty()) {
        return {0, 0, 1.0};
    }
    // On a tie the lowest colour value wins: the map is sorted and the first maximum is returned.
    const QRgb background =
        std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
    // Starting from the background, a one-colour area ends with text equal to it and a ratio of 1.
    QRgb text = background;
    for (const auto& entry : counts) {
        if (contrast_ratio(entry.first, background) > contrast_ratio(text, background)) {
            text = entry.first;
        }
    }
    return {background, text, contrast_ratio(background, text)};
}

}  // namespace velkaro::testing_support
