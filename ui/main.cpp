// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/application.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    velkaro::ui::set_up_application();

    velkaro::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
