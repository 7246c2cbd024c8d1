// SPDX-License-Identifier: MIT
// A second reference for start-up: the main window's nine controls, built
// by hand with no project code. Between the bare window and this one lies
// what the toolkit costs for these kinds of controls (a text box loads the
// input-method support, the captions a CJK font); between this one and
// velkaro lies what the program's own code costs.
// Built a second time as caption_form (VELKARO_CAPTION_FONT), velkaro's
// floor: the same window drawn with the program's caption font (from the
// same uncompressed resource) as the application's font, and still no
// icons, translation or project code.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
#ifdef VELKARO_CAPTION_FONT
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral(":/velkaro/fonts/VelkaroCaption-Regular.otf"));
    QFont font;
    font.setFamilies(QFontDatabase::applicationFontFamilies(id));
    font.setPixelSize(11);
    QGuiApplication::setFont(font);
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velkaro"));
    window.setFixedSize(174, 111);
    (new QLineEdit(QStringLiteral("50"), &window))->setGeometry(104, 8, 65, 18);
    auto* grade = new QComboBox(&window);
    grade->setEditable(true);
    for (int i = 1; i <= 12; ++i) {
        grade->addItem(QString::number(i));
    }
    grade->setCurrentIndex(6);
    grade->setGeometry(104, 32, 65, 20);
    (new QPushButton(QStringLiteral("应用举例"), &window))->setGeometry(8, 80, 65, 25);
    (new QPushButton(QStringLiteral("退出"), &window))->setGeometry(120, 80, 49, 25);
    (new QPushButton(QStringLiteral("查询"), &window))->setGeometry(72, 80, 49, 25);
    auto* result = new QLineEdit(&window);
    result->setReadOnly(true);
    result->setGeometry(104, 56, 65, 18);
    (new QLabel(QStringLiteral("主参数(mm)"), &window))->setGeometry(40, 8, 65, 17);
    (new QLabel(QStringLiteral("公差等级"), &window))->setGeometry(48, 32, 49, 17);
    (new QLabel(QStringLiteral("公差值(mm)"), &window))->setGeometry(40, 56, 65, 17);
    window.show();
    return QApplication::exec();
}
