// SPDX-License-Identifier: MIT
// The fault: on GNOME's native Wayland, Qt warns of what it has handled. Closing a window under
// the focus, text-input-v3's leave comes for a surface Qt already let go of ("qt.qpa.wayland.
// textinput: Got leave event for surface 0x0 ..."); at 125 and 150 %, the fractional scale can
// arrive between the window's paint and its flush, and the repaint manager, which then paints
// again at the new scale, says "The cached device pixel ratio value was stale on window update".
// Seen with Qt 6.8.2 under mutter 48 (doc/qt_workarounds.md); the guard takes in every Qt from
// the oldest this builds with to the newest they were seen in.
#include "qt_workarounds/wayland_notes.h"

#include <QtGlobal>

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
#include <QLatin1StringView>
#include <QString>

#include <atomic>
#include <cstdio>

#include "qt_workarounds/wayland.h"
#endif

namespace velkaro::ui {

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
namespace {

std::atomic<QtMessageHandler> next_handler{nullptr};

// Each note by its category and the start of its text: any other line of theirs still shows.
bool handled_note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtWarningMsg) {
        return false;
    }
    const QLatin1StringView category(context.category != nullptr ? context.category : "");
    if (category == QLatin1StringView("qt.qpa.wayland.textinput")) {
        // The text begins with the function's signature.
        return message.contains(QLatin1StringView("Got leave event for surface 0x0 "));
    }
    return category == QLatin1StringView("default") &&
           message.startsWith(
               QLatin1StringView("The cached device pixel ratio value was stale on window update"));
}

// Called on whichever thread logs.
void pass_on_unhandled(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (handled_note(type, context, message)) {
        return;
    }
    if (const QtMessageHandler next = next_handler.load(); next != nullptr) {
        next(type, context, message);
    } else {  // logged on another thread while the handler was being installed
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

void quiet_handled_wayland_notes() {
    if (on_native_wayland()) {
        // Qt gives back its own handler when no other was installed.
        next_handler = qInstallMessageHandler(pass_on_unhandled);
    }
}
#else
void quiet_handled_wayland_notes() {}
#endif

}  // namespace velkaro::ui
