// SPDX-License-Identifier: MIT
// GNOME's 175 % on 1920 x 1080 is 40/23 (1.7391: 1104 logical pixels), which reaches Qt through
// wp_fractional_scale_v1 as 209/120 (1.7417). Qt 6.8.2 sizes its buffers and draws by 209/120,
// 0.15 % more device pixels than mutter 48 shows the surface in; mutter then resamples every
// window and its captions come out smeared (sharpness 0.48, GTK 4's 0.74). Drawn at twice the size
// and shrunk by mutter, they measure 0.77. Without the fractional scale protocol, which Qt asks for
// only with the pass-through rounding policy, Qt draws at the whole scale the compositor prefers.
#include "qt_workarounds/wayland_inexact_scale.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cmath>

namespace velkaro::ui {

bool scale_beyond_120ths(double scale) {
    // The logical size a compositor keeps whole makes the scale a ratio of whole pixels.
    const double in_120ths = scale * 120;
    return scale > 1 && std::abs(in_120ths - std::round(in_120ths)) > 1e-3;
}

void draw_whole_at_inexact_scales(double scale) {
// Qt before 6.8 runs natively there only with no X server; its plugin has no fractional scales.
#if QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
    // The user's own rounding policy wins.
    if (scale_beyond_120ths(scale) &&
        qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR_ROUNDING_POLICY")) {
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
    }
#else
    static_cast<void>(scale);
#endif
}

}  // namespace velkaro::ui
