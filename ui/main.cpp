// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setApplicationVersion(QStringLiteral(VELKARO_VERSION));

    velkaro::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
