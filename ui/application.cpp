// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include <QApplication>
#include <QIcon>

namespace velkaro::ui {

void set_up_application() {
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setApplicationVersion(QStringLiteral(VELKARO_VERSION));
    // Lets Wayland compositors and docks match the windows to the desktop
    // entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velkaro.Velkaro"));

    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/velkaro/icons/velkaro-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace velkaro::ui
