// SPDX-License-Identifier: MIT
// Where the windows go when they are shown.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace velkaro::ui {

// The top-left corner for a window frame of `frame_size` centred in
// `available`, a screen's area without panels. Where the frame is larger
// than that area, the corner stays on it, so that the title bar and the
// window's top-left part can be seen and grabbed.
[[nodiscard]] QPoint centered_position(const QRect& available, const QSize& frame_size);

// What the window frame adds to `window`'s size: its own where the window
// system has told it, else that of another of the program's shown windows,
// which the same window manager frames alike; nothing where none is known.
[[nodiscard]] QSize expected_frame_extent(const QWidget& window);

// The room for a client area on a screen whose whole area is `geometry` and
// whose area without panels is `available`, inside a frame that adds
// `frame_extent`, in logical pixels. Where the window system tells neither
// (`told_by_compositor` false: native Wayland, where Qt has the whole output
// as available and no frame for the title bar a compositor draws itself),
// room is kept for a desktop's panels and title bar: those GNOME and KDE
// Plasma draw at their default sizes. At `device_pixel_ratio`, the room is
// such that the client area, as Qt rounds its size to device pixels, and
// the frame fit the available area in device pixels: Qt rounds each of
// them to logical pixels, so that at a fractional ratio their sum may come
// out a device pixel larger than the screen.
[[nodiscard]] QSize room_inside(const QRect& geometry, const QRect& available, QSize frame_extent,
                                bool told_by_compositor, qreal device_pixel_ratio = 1.0);

// The room for `window`'s client area on its screen: the available area
// less the window's frame, in logical pixels (room_inside). On Windows the frame is the
// one Windows makes for the native window's style at its DPI
// (AdjustWindowRectExForDpi, invisible resize borders and all), known as
// soon as the native window exists, which this creates; the room is worked
// out in device pixels and rounded down, so that the client area, scaled
// back, fits whole. Elsewhere the frame is expected_frame_extent's.
[[nodiscard]] QSize client_room(QWidget& window);

// The screen `window` is on, or the primary screen before it has one;
// null only where there is no screen at all.
[[nodiscard]] const QScreen* screen_of(const QWidget& window);

// Places `window` so on the available area of its screen.
void center_on_screen(QWidget& window);

}  // namespace velkaro::ui
