// SPDX-License-Identifier: MIT
#include "windows/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

namespace {

// Plasma 6's floating panel (44 pixels and its gap) is the tallest; GNOME's top bar is 32.
constexpr int kAssumedPanels = 52;
// Breeze's title bar at its default button size, and its border; Qt's own decoration, which
// mutter has it draw, tells its frame.
constexpr QSize kAssumedFrame{8, 36};

// The largest logical length whose device length, as Qt rounds it (half up), leaves room for a
// frame of `frame` inside `available`. Logical pixels Qt rounds from device ones are off by at
// most half a ratio: below a ratio of 2 less than a device pixel, which the floor and ceiling
// take back.
int device_fit(int available, int frame, qreal ratio) {
    constexpr qreal kSlack = 1e-9;
    const auto room = static_cast<qreal>(std::floor(available * ratio + kSlack) -
                                         std::ceil(frame * ratio - kSlack));
    return static_cast<int>(std::ceil((room + 0.5) / ratio - kSlack)) - 1;
}

}  // namespace

QSize room_inside(const QRect& geometry, const QRect& available, QSize frame_extent,
                  bool told_by_compositor, qreal device_pixel_ratio) {
    QSize room = available.size();
    if (!told_by_compositor) {
        if (available == geometry) {
            room.rheight() -= kAssumedPanels;
        }
        if (frame_extent.height() == 0) {
            frame_extent = kAssumedFrame;
        }
    }
    return {device_fit(room.width(), frame_extent.width(), device_pixel_ratio),
            device_fit(room.height(), frame_extent.height(), device_pixel_ratio)};
}

namespace {

// Native Wayland tells a window neither the panels nor a frame the compositor draws.
bool told_by_compositor() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// On Wayland the compositor places and sizes surfaces in logical pixels, as Qt has them; on X
// and elsewhere Qt rounds them to the device pixels of the window system.
QSize generic_client_room(QWidget& window) {
    const QScreen* screen = screen_of(window);
    if (screen == nullptr) {
        return {};
    }
    const bool told = told_by_compositor();
    return room_inside(screen->geometry(), screen->availableGeometry(),
                       expected_frame_extent(window), told,
                       told ? screen->devicePixelRatio() : 1.0);
}

void generic_center_on_screen(QWidget& window) {
    const QScreen* screen = screen_of(window);
    if (screen == nullptr) {
        return;
    }
    window.move(centered_position(screen->availableGeometry(),
                                  window.size() + expected_frame_extent(window)));
}

}  // namespace

#ifdef Q_OS_WIN
namespace {

// Only the windows platform's windows are Windows windows; the offscreen one's are not.
bool native_windows() {
    return QGuiApplication::platformName() == QLatin1String("windows");
}

// The whole frame Windows gives the native window, in device pixels: Qt's own frame geometry
// leaves out what it takes for invisible resize borders, which Wine does not have.
struct NativeFrame {
    QMargins margins;
    RECT work_area;  // of the monitor the window is on
    qreal ratio;     // device pixels per logical pixel
};

NativeFrame native_frame(QWidget& window) {
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT frame{0, 0, 0, 0};
    // The style bits as Qt set them for the window's flags (fixed size: no sizing border).
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&frame, style, FALSE, ex_style, GetDpiForWindow(hwnd));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return {QMargins(-frame.left, -frame.top, frame.right, frame.bottom), monitor.rcWork,
            window.devicePixelRatio()};
}

int logical_floor(int device_pixels, qreal ratio) {
    return static_cast<int>(std::floor(device_pixels / ratio + 1e-9));
}

int logical_ceil(int device_pixels, qreal ratio) {
    return static_cast<int>(std::ceil(device_pixels / ratio - 1e-9));
}

}  // namespace

QSize client_room(QWidget& window) {
    if (!native_windows()) {
        return generic_client_room(window);
    }
    const NativeFrame native = native_frame(window);
    const RECT& work = native.work_area;
    // One device pixel stays free for the rounding of the window's logical position.
    const int width = work.right - work.left - native.margins.left() - native.margins.right() - 1;
    const int height = work.bottom - work.top - native.margins.top() - native.margins.bottom() - 1;
    return {logical_floor(width, native.ratio), logical_floor(height, native.ratio)};
}

// The whole frame is centred; Qt's move() places the corner of the frame it knows, which lies
// inside the whole one by what it takes for invisible borders.
void center_on_screen(QWidget& window) {
    const QScreen* screen = screen_of(window);
    if (!native_windows() || screen == nullptr) {
        generic_center_on_screen(window);
        return;
    }
    const NativeFrame native = native_frame(window);
    const QMargins whole(logical_ceil(native.margins.left(), native.ratio),
                         logical_ceil(native.margins.top(), native.ratio),
                         logical_ceil(native.margins.right(), native.ratio),
                         logical_ceil(native.margins.bottom(), native.ratio));
    const QRect known = window.frameGeometry();
    const QPoint known_inset = window.geometry().topLeft() - known.topLeft();
    const QSize whole_size = window.size().grownBy(whole);
    window.move(centered_position(screen->availableGeometry(), whole_size) +
                QPoint(whole.left(), whole.top()) - known_inset);
}
#else
QSize client_room(QWidget& window) {
    return generic_client_room(window);
}

void center_on_screen(QWidget& window) {
    generic_center_on_screen(window);
}
#endif

}  // namespace velkaro::ui
