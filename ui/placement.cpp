// SPDX-License-Identifier: MIT
#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velkaro::ui {

QPoint centered_position(const QRect& available, const QSize& frame_size) {
    const QPoint centered(available.x() + (available.width() - frame_size.width()) / 2,
                          available.y() + (available.height() - frame_size.height()) / 2);
    return {std::max(centered.x(), available.left()), std::max(centered.y(), available.top())};
}

// Before the first show the frame is not known yet and counts as the window
// itself; move() places the frame's corner, the title bar's with a window
// manager.
void center_on_screen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    window.move(centered_position(screen->availableGeometry(), window.frameGeometry().size()));
}

}  // namespace velkaro::ui
