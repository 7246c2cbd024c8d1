// SPDX-License-Identifier: MIT
// Sharp windows where a compositor's fractional scale is no whole number of 120ths
// (wayland_inexact_scale.cpp).
#pragma once

namespace velkaro::ui {

// Whether `scale` is one that wp_fractional_scale_v1, in 120ths, cannot carry exactly.
[[nodiscard]] bool scale_beyond_120ths(double scale);

// On native Wayland at a compositor's `scale` beyond 120ths (0 where not known), with the Qt
// versions that draw for the nearest 120ths, has Qt draw at the whole scale above, which the
// compositor shrinks; elsewhere does nothing. Call before the QApplication exists.
void draw_whole_at_inexact_scales(double scale);

}  // namespace velkaro::ui
