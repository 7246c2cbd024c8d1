// SPDX-License-Identifier: MIT
// The yardstick for start-up: about the least a Qt form with text can be, a
// window with one line edit and one push button, their texts Latin so that
// only the system's default font is needed. Velkaro's start-up is measured
// against it: with its own caption font it should cost little more.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velkaro"));
    window.setFixedSize(174, 111);
    (new QLineEdit(QStringLiteral("50"), &window))->setGeometry(104, 8, 65, 18);
    (new QPushButton(QStringLiteral("Query"), &window))->setGeometry(72, 80, 49, 25);
    window.show();
    return QApplication::exec();
}
