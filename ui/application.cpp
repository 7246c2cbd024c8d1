// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "ui/caption_font.h"
#include "ui/qt_translation.h"

namespace velkaro::ui {

void set_up_application() {
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setApplicationVersion(QStringLiteral(VELKARO_VERSION));
    // Lets Wayland compositors and docks match the windows to the desktop
    // entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velkaro.Velkaro"));

    install_qt_translation();
    // The windows set the caption font themselves; the text boxes' context
    // menus are windows of their own and take the font given for menus.
    QApplication::setFont(caption_font(), "QMenu");

    // Read as PNG outright: left to guess the format, the reader would load
    // every image-format plugin (and their libraries) at start-up.
    QIcon icon;
    // 64 and 128 pixels serve title bars and docks at 200 %.
    for (const int size : {16, 32, 48, 64, 128}) {
        QImageReader reader(QStringLiteral(":/velkaro/icons/velkaro-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace velkaro::ui
