// SPDX-License-Identifier: MIT
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace velkaro::ui {

void install_qt_translation() {
    // Compiled in: Windows and macOS have no system copy to load.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/velkaro/translations/qtbase_zh_CN.qm"))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace velkaro::ui
