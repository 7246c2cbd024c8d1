// SPDX-License-Identifier: MIT
// The fault: Qt's Wayland plugin can hang in the QApplication destructor for
// good: ~QWaylandDisplay waits for its event thread (QThread::wait), asleep in
// wl_display_read_events for a read the main thread prepared and never made.
// Seen with Qt 6.4.2 under a headless weston 10, six programs at a time: 23 of
// 1500 shutdowns hung; and with Qt 6.8.2 under weston 14 with the CPUs loaded
// by stress-ng: 33 of 250 (Exit and the main window's close alike), each still
// running 10 s after its window was exposed, with these two threads in gdb.
// The guard takes in every Qt from the oldest this builds with to the newest
// the hang was seen in: the same wait is in each of them. A newer Qt keeps
// the ordinary shutdown until it has been measured.
#include "qt_workarounds/wayland_exit_hang.h"

#include <QtGlobal>

#include "startup/platform.h"

namespace velkaro::ui {

// Once exec() has returned every window is closed and nothing is left to
// save, so the process ends without tearing the connection down: the
// compositor frees a client's resources when its socket closes.
int quick_exit_on_wayland(int status) {
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
    if (on_native_wayland()) {
        end_without_teardown(status);
    }
#endif
    return status;
}

}  // namespace velkaro::ui
