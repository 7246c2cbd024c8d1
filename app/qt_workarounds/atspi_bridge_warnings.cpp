// SPDX-License-Identifier: MIT
#include "qt_workarounds/atspi_bridge_warnings.h"

#include <QtGlobal>

// Seen and measured with Qt 6.4.2 and 6.8.2.
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
#define VELKARO_DROP_ATSPI_WARNINGS
#include <QLatin1StringView>
#include <QMessageLogContext>
#include <QString>

#include <cstring>
#endif

namespace velkaro::ui {

#ifdef VELKARO_DROP_ATSPI_WARNINGS

namespace {

// Puts a filter in front of the Qt message handler already in place: drop_handled gets each
// message first, discards those that handled_by_the_bridge recognises by type, category and text,
// and passes the rest to the handler kept here.
QtMessageHandler next_handler = nullptr;

// A message context may carry no category, and strcmp needs a string, so null is tested first and
// matches nothing.
bool in_category(const QMessageLogContext& context, const char* category) {
    return context.category != nullptr && std::strcmp(context.category, category) == 0;
}

bool handled_by_the_bridge(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type != QtWarningMsg) {
        return false;
    }
    if (in_category(context, "qt.accessibility.atspi")) {
        return (message.startsWith(QLatin1StringView("Subscription string not handled:")) &&
                message.contains(QLatin1StringView("\"Window:Destroy:\""))) ||
               message.startsWith(QLatin1StringView("Could not find accessible on path:"));
    }
    // A plain qWarning() logs under "default". The error name is needed as well as the prefix: a
    // keyEventError with another D-Bus error is still passed on.
    return in_category(context, "default") &&
           ((message.startsWith(QLatin1StringView("QSpiApplication::keyEventError")) &&
             message.contains(QLatin1StringView("org.freedesktop.DBus.Error.NoReply"))) ||
            message == QLatin1StringView(
                           "QSpiApplication::notifyKeyboardListenerCallback with no queued key "
                           "called"));
}

void drop_handled(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!handled_by_the_bridge(type, context, message)) {
        next_handler(type, context, message);
    }
}

}  // namespace

void drop_handled_atspi_warnings() {
    // A second install would return drop_handled itself as the previous handler, and each message
    // passed on would then call it without end.
    if (next_handler == nullptr) {
        next_handler = qInstallMessageHandler(drop_handled);
    }
}

#else

void drop_handled_atspi_warnings() {}

#endif

}  // namespace velkaro::ui
