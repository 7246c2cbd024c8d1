// SPDX-License-Identifier: MIT
// The toolkit's floor for start-up: a bare Qt Widgets window of the main
// window's size, with nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velkaro"));
    window.setFixedSize(174, 111);
    window.show();
    return QApplication::exec();
}
