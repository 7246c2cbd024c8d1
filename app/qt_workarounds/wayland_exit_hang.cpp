// SPDX-License-Identifier: MIT
// The fault: Qt's Wayland plugin can hang for good in the QApplication destructor:
// ~QWaylandDisplay waits for its event thread (QThread::wait), asleep in wl_display_read_events
// for a read the main thread prepared and never made. Seen with Qt 6.4.2 (weston 10) and 6.8.2
// (weston 14), the CPUs loaded; measured by bench/wayland_ends.sh (doc/qt_workarounds.md). The
// guard takes in every Qt from the oldest this builds with to the newest the hang was seen in.
#include "qt_workarounds/wayland_exit_hang.h"

#include <QtGlobal>

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
#include <QCoreApplication>

#include "qt_workarounds/wayland.h"
#endif

namespace velkaro::ui {

// Once the event loop has returned every window is closed and nothing is left to save, so the
// process ends without tearing the connection down: the compositor frees a client's resources
// when its socket closes.
void end_quickly_on_wayland() {
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
    if (on_native_wayland()) {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { end_without_teardown(0); });
    }
#endif
}

}  // namespace velkaro::ui
