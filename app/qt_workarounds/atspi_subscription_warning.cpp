// SPDX-License-Identifier: MIT
#include "qt_workarounds/atspi_subscription_warning.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QLatin1StringView>
#include <QMessageLogContext>
#include <QString>

#include <cstring>
#endif

namespace velkaro::ui {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

namespace {

// Stands between Qt and the message handler that was installed before, which is kept here: the
// filter swallows one warning and forwards everything else unchanged.
QtMessageHandler next_handler = nullptr;

void drop_window_destroy_subscription(QtMsgType type, const QMessageLogContext& context,
                                      const QString& message) {
    // Every condition must hold: the same text at debug level, or a warning about another event
    // kind, goes on to the next handler.
    const bool unhandled_window_destroy =
        type == QtWarningMsg && context.category != nullptr &&
        std::strcmp(context.category, "qt.accessibility.atspi") == 0 &&
        message.startsWith(QLatin1StringView("Subscription string not handled:")) &&
        message.contains(QLatin1StringView("\"Window:Destroy:\""));
    if (!unhandled_window_destroy) {
        next_handler(type, context, message);
    }
}

}  // namespace

void drop_unhandled_subscription_warning() {
    // Null only until the first call; installing again would make the filter its own next handler.
    if (next_handler == nullptr) {
        next_handler = qInstallMessageHandler(drop_window_destroy_subscription);
    }
}

#else

void drop_unhandled_subscription_warning() {}

#endif

}  // namespace velkaro::ui
