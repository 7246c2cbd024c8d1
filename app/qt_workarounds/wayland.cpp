// SPDX-License-Identifier: MIT
#include "qt_workarounds/wayland.h"

#include <QGuiApplication>
#include <QLatin1StringView>

#include <cstdio>
#include <cstdlib>

namespace velkaro::ui {

bool on_native_wayland() {
    // The prefix also matches plugin variants such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

void end_without_teardown(int status) {
    // quick_exit need not flush stdio buffers, so unwritten output could be lost.
    std::fflush(nullptr);
    std::quick_exit(status);
}

}  // namespace velkaro::ui
