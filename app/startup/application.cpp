// SPDX-License-Identifier: MIT
#include "startup/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

#include "resources/caption_font.h"
#include "resources/resource_image.h"

namespace velkaro::ui {
namespace {

// Qt's own Simplified Chinese texts (the text boxes' context menus, for one) whatever the
// locale, since the whole window is Chinese. On Linux the translation installed with Qt (Debian:
// qt6-translations-l10n); compiled in where there is no system copy to load (Windows, macOS).
// Without it, Qt's English texts.
void install_qt_translation() {
#ifdef VELKARO_EMBEDDED_QT_TRANSLATION
    const QString translation = QStringLiteral(":/velkaro/translations/qtbase_zh_CN.qm");
#else
    const QString translation = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                                    .filePath(QStringLiteral("qtbase_zh_CN.qm"));
#endif
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Only that file: load()'s fall-back to shorter names would find a translation of another
    // language or none.
    if (QFileInfo(translation).isFile() && translator->load(translation)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

// QGuiApplication's setter leaves the fonts given for classes alone;
// QApplication's own would drop them. Context menus and tooltips are
// windows of their own and take the font given for their class, a theme's if
// it gives one: the caption font is given for them too.
void give_caption_font() {
    QGuiApplication::setFont(caption_font());
    QApplication::setFont(caption_font(), "QMenu");
    QApplication::setFont(caption_font(), "QTipLabel");
}

}  // namespace

void set_up_application() {
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setApplicationVersion(QStringLiteral(VELKARO_VERSION));
    // Lets Wayland compositors and docks match the windows to the desktop
    // entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velkaro.Velkaro"));

    install_qt_translation();
    // Every text is drawn in the caption font, so it is the default font
    // too: no text box lays its text out once in a system font first (which
    // would find and load one, never to draw with it).
    give_caption_font();
    install_qt_workarounds(give_caption_font);

    // Embedded as pixels: any image reader would look through every
    // image-format plugin at start-up.
    QIcon icon;
    const auto add = [&icon](int size) {
        icon.addPixmap(QPixmap::fromImage(
            resource_image(QStringLiteral(":/velkaro/icons/velkaro-%1.pam").arg(size))));
    };
    for (const int size : {16, 32, 48}) {
        add(size);
    }
    // Title bars and task bars on HiDPI screens draw the sizes above twice
    // as large. Only there: the window system is handed every size, and at
    // 100 % these two would add a third of a megabyte at start-up.
    if (qApp->devicePixelRatio() > 1.0) {
        for (const int size : {64, 128}) {
            add(size);
        }
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace velkaro::ui
