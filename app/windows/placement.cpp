// SPDX-License-Identifier: MIT
#include "windows/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velkaro::ui {

// A frame 1000 wide on an area 800 wide starting at x = 0 would centre at -100; the maximum brings
// it back to 0. The area's own offset is added, as it need not start at the origin.
QPoint centered_position(const QRect& available, const QSize& frame_size) {
    const QPoint centered(available.x() + (available.width() - frame_size.width()) / 2,
                          available.y() + (available.height() - frame_size.height()) / 2);
    return {std::max(centered.x(), available.left()), std::max(centered.y(), available.top())};
}

QSize expected_frame_extent(const QWidget& window) {
    const auto extent = [](const QWidget& widget) {
        return widget.frameGeometry().size() - widget.size();
    };
    // A difference of 0 by 0 is taken as a frame not known yet, as before the first show, and the
    // other windows are asked.
    if (const QSize own = extent(window); !own.isNull()) {
        return own;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible()) {
            if (const QSize theirs = extent(*other); !theirs.isNull()) {
                return theirs;
            }
        }
    }
    return {0, 0};
}

// Before the first show the window's own frame is not known yet; move()
// places the frame's corner, the title bar's with a window manager.
const QScreen* screen_of(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// Uses the window's current size, so that has to be set first. With no screen the window stays
// where it is; with no known frame its bare size is centred.
void center_on_screen(QWidget& window) {
    const QScreen* screen = screen_of(window);
    if (screen == nullptr) {
        return;
    }
    window.move(centered_position(screen->availableGeometry(),
                                  window.size() + expected_frame_extent(window)));
}

}  // namespace velkaro::ui
