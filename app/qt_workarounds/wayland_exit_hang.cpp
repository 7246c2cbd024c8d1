// SPDX-License-Identifier: MIT
// The fault: Qt's Wayland plugin can hang in the QApplication destructor for
// good: ~QWaylandDisplay waits for its event thread, asleep in
// wl_display_read_events and never woken. Seen with Qt 6.4.2 under a headless
// weston 10, six programs at a time: 23 of 1500 shutdowns hung.
#include "qt_workarounds/wayland_exit_hang.h"

#include <QtGlobal>

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#endif

namespace velkaro::ui {

// Once exec() has returned every window is closed and nothing is left to
// save, so the process ends without tearing the connection down: the
// compositor frees a client's resources when its socket closes.
int quick_exit_on_wayland(int status) {
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::quick_exit(status);
    }
#endif
    return status;
}

}  // namespace velkaro::ui
