// SPDX-License-Identifier: MIT
// What a double-click selects in the boxes, what Enter does on the buttons,
// and what the keypad's decimal key types, driven through the real widgets.
#include <QAbstractItemView>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>

#include "main_window_fixture.h"
#include "resources/control_names.h"
#include "ui_driver.h"
#include "windows/examples_window.h"
#include "windows/main_window.h"

using velkaro::testing_support::double_click;
using velkaro::testing_support::focused_control;
using velkaro::testing_support::live_windows;
using velkaro::testing_support::MainWindowFixture;
using velkaro::testing_support::named;
using velkaro::testing_support::type_over;
namespace names = velkaro::ui::names;

// Sends mouse and key events to a main window that the fixture shows afresh for each data row, and
// checks the texts, selections and windows that come of them. The mouse tests turn a position in a
// box's text into a point with boundary_point(), double-click there and read the selection back.
// The key tests send to whichever widget has the focus, so the focus has to be in the right place
// first. Tests that end in a query rely on the start-up text of the box they leave alone.
VELKARO_QTRY_BEGIN
class KeysAndSelectionTest : public MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test looks the slot up by name, so this one runs instead of the fixture's cleanup() and
    // has to close the main window itself. Examples windows still alive after that are deleted as
    // well; one left over would make the count of 1 in enterPressesTheFocusedButton() fail in a
    // later row.
    void cleanup() {
        close_main_window();
        qDeleteAll(live_windows<velkaro::ui::ExamplesWindow>());
    }

    void doubleClickOnTheResultCopiesItWhole() {
        click_query();
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
        // The positions in "0.012" are the start, both sides of the point, and between the last
        // two digits: the point must not split the number, wherever the click lands.
        for (const int at : {0, 1, 2, 4}) {
            // Without this, a double-click that selected nothing could pass on the selection left
            // by the round before.
            result_box()->deselect();
            double_click(result_box(), boundary_point(result_box(), at));
            QCOMPARE(result_box()->selectedText(), QStringLiteral("0.012"));
        }
        QTest::keyClick(result_box(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.012"));
        // Only some platforms, such as X11, keep a second clipboard that takes whatever is
        // selected with the mouse; elsewhere there is nothing to compare.
        if (QApplication::clipboard()->supportsSelection()) {
            QCOMPARE(QApplication::clipboard()->text(QClipboard::Selection),
                     QStringLiteral("0.012"));
        }
    }

    // "|" in the text marks where the double-click lands; it is not typed.
    void doubleClickSelectsTheNumberUnderThePointer_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("selected");
        // clang-format off
        QTest::newRow("exponent") << names::main_parameter_box << "1.|5e3" << "1.5e3";
        QTest::newRow("signed exponent") << names::main_parameter_box << "-1.5e+|3" << "-1.5e+3";
        QTest::newRow("full width, ideographic point") << names::main_parameter_box << "１|０。５" << "１０。５";
        QTest::newRow("halfwidth ideographic point") << names::main_parameter_box << "10｡|5" << "10｡5";
        QTest::newRow("number among words") << names::main_parameter_box << "L=4|0.5 mm" << "40.5";
        // The blank belongs to the number here, while the one before "mm" ends it.
        QTest::newRow("a blank inside, read as 50") << names::main_parameter_box << "5 |0 mm" << "5 0";
        // A number has one point at most, so the selection stops before the second one and leaves
        // ".3" out.
        QTest::newRow("second point, as read") << names::main_parameter_box << "12.|5.3" << "12.5";
        QTest::newRow("a word is a word") << names::main_parameter_box << "40.5 m|m" << "mm";
        QTest::newRow("grade") << names::grade_box << "1|0.0" << "10.0";
        QTest::newRow("full-width grade") << names::grade_box << "＋|７" << "＋７";
        // clang-format on
    }
    void doubleClickSelectsTheNumberUnderThePointer() {
        QFETCH(QString, box);
        QFETCH(QString, marked);
        QFETCH(QString, selected);
        // The grade is typed in the combo box's inner line edit, so that is the widget to click
        // and to ask for its selection.
        QLineEdit* edit = box == QString::fromUtf8(names::main_parameter_box)
                              ? main_parameter_box()
                              : grade_box()->lineEdit();
        // The marker's index is also the cursor position once the marker is gone: "L=4|0.5 mm"
        // gives 3, which in "L=40.5 mm" lies between the 4 and the 0.
        const auto at = static_cast<int>(marked.indexOf(QLatin1Char('|')));
        edit->setText(QString(marked).remove(at, 1));
        double_click(edit, boundary_point(edit, at));
        QCOMPARE(edit->selectedText(), selected);
    }

    void tripleClickAndKeysStillSelect() {
        main_parameter_box()->setText(QStringLiteral("L=40.5 mm"));
        // Worked out once, before any click, because boundary_point() moves the cursor and so
        // drops a selection. The third click must also land where the double-click did to count as
        // a triple click.
        const QPoint on_number = boundary_point(main_parameter_box(), 3);
        double_click(main_parameter_box(), on_number);
        QCOMPARE(main_parameter_box()->selectedText(), QStringLiteral("40.5"));
        QTest::mouseClick(main_parameter_box(), Qt::LeftButton, {}, on_number);
        QCOMPARE(main_parameter_box()->selectedText(), QStringLiteral("L=40.5 mm"));
        // End drops the whole-text selection and puts the cursor after the last character, so two
        // steps left with Shift take exactly "mm".
        QTest::keyClick(main_parameter_box(), Qt::Key_End);
        QTest::keyClick(main_parameter_box(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(main_parameter_box(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(main_parameter_box()->selectedText(), QStringLiteral("mm"));
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* name : {names::query_button, names::exit_button, names::examples_button}) {
            QTest::addRow("%s Return", name) << name << int{Qt::Key_Return};
            QTest::addRow("%s keypad Enter", name) << name << int{Qt::Key_Enter};
        }
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        // Six Tabs are one full round of the window's controls, so a button that cannot be reached
        // ends the loop and fails in the comparison below instead of looping for ever.
        for (int tabs = 0; tabs < 6 && focused_control(*main_window()) != button; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(focused_control(*main_window()), button);
        // A real keypad Enter arrives with the keypad modifier, which the button has to accept
        // too.
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QSignalSpy clicks(named<QPushButton>(*main_window(), button.toUtf8().constData()),
                          &QPushButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        // Exactly one click: a button that answered both the press and the release of the key
        // would count 2.
        QCOMPARE(clicks.size(), 1);
        if (button == QString::fromUtf8(names::query_button)) {
            QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
        } else if (button == QString::fromUtf8(names::exit_button)) {
            // Outside an event loop, Exit closes the windows and asks the
            // (not running) loop to end; main_window_test runs it in one.
            QVERIFY(!main_window()->isVisible());
        } else {
            QCOMPARE(live_windows<velkaro::ui::ExamplesWindow>().size(), 1);
        }
        // With both flags off on every button, Enter cannot reach one as the window's default; the
        // click above came from the button that had the focus.
        for (QPushButton* any : main_window()->findChildren<QPushButton*>()) {
            QVERIFY(!any->isDefault());
            QVERIFY(!any->autoDefault());
        }
    }

    // What the keypad's decimal key sends on a layout with a decimal comma
    // (Qt::Key_Comma, ","), on others (Qt::Key_Period, "."), and the main
    // keyboard's comma, which stays a comma.
    void keypadDecimalKeyTypesAPoint_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("key_text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("main parameter, keypad comma") << names::main_parameter_box << true << int{Qt::Key_Comma} << "," << "40.5" << "0.012";
        QTest::newRow("main parameter, keypad point") << names::main_parameter_box << true << int{Qt::Key_Period} << "." << "40.5" << "0.012";
        // The result differs from the 0.012 of "40.5", which shows that a typed comma is not read
        // as a decimal point.
        QTest::newRow("main parameter, comma key") << names::main_parameter_box << false << int{Qt::Key_Comma} << "," << "40,5" << "0.01";
        QTest::newRow("grade, keypad comma") << names::grade_box << true << int{Qt::Key_Comma} << "," << "7.0" << "0.012";
        // The result box is empty when the window opens, so an empty result means that this query
        // put no value there.
        QTest::newRow("grade, comma key") << names::grade_box << false << int{Qt::Key_Comma} << "," << "7,0" << "";
        // clang-format on
    }
    void keypadDecimalKeyTypesAPoint() {
        QFETCH(QString, box);
        QFETCH(bool, keypad);
        QFETCH(int, key);
        QFETCH(QString, key_text);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        const bool grade = box == QString::fromUtf8(names::grade_box);
        QLineEdit* edit = grade ? grade_box()->lineEdit() : main_parameter_box();
        // Empties the box and has to leave the focus in it, since the keys below go to the focused
        // widget.
        type_over(edit, QString());
        const auto modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // Sent where the keyboard sends them: to the focused control (the
        // combo box itself, which hands them to its edit field).
        const QString digits = grade ? QStringLiteral("70") : QStringLiteral("405");
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // The decimal key goes in just before the last digit: "405" is typed as 4, 0, point, 5
            // and gives "40.5", and "70" gives "7.0".
            if (i == digits.size() - 1) {
                // Sent with its key code and its text both spelled out, as the two together tell
                // what the keyboard layout made of the key.
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                    static_cast<Qt::Key>(key), key_text, modifiers);
            }
            QTest::keyClick(QApplication::focusWidget(), digits.at(i).toLatin1(), modifiers);
        }
        QCOMPARE(edit->text(), typed);
        click_query();
        QCOMPARE(result_box()->text(), result);
    }

    // Only the keypad key turns into a point; a comma that comes from the clipboard must reach the
    // box as it is.
    void pasteKeepsItsComma() {
        QApplication::clipboard()->setText(QStringLiteral("40,5"));
        type_over(main_parameter_box(), QString());
        QTest::keyClick(main_parameter_box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("40,5"));
    }

    // The drop-down list keeps the box's colours for its rows, and the keys
    // choose in it. Under Qt 6.4 it is built only when first opened, which
    // spares start-up its view and delegates; Qt 6.8's combo box builds it
    // with the box (seen with 6.8.2), whatever the program does.
    void listKeepsTheBoxColoursAndTakesKeys() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // Has to come before view(), which builds the list if there is none yet.
        QVERIFY(grade_box()->findChild<QAbstractItemView*>() == nullptr);
#endif
        grade_box()->showPopup();
        QAbstractItemView* list = grade_box()->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->palette().color(QPalette::Base),
                 grade_box()->palette().color(QPalette::Base));
        QCOMPARE(list->palette().color(QPalette::Highlight),
                 grade_box()->palette().color(QPalette::Highlight));
        // The list opens on the current grade, 7, so one Down and Return choose 8.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(grade_box()->currentText(), QStringLiteral("8"));
    }

  private:
    // Where the cursor stands at `position` of the edit's text (the input
    // method query gives its rectangle).
    static QPoint boundary_point(QLineEdit* edit, int position) {
        // Moving the cursor is the way to get its rectangle for a given position. The old position
        // is put back afterwards, but a selection is lost, so callers take the point before they
        // select anything.
        const int kept = edit->cursorPosition();
        edit->setCursorPosition(position);
        const QPoint point = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setCursorPosition(kept);
        return point;
    }
};
VELKARO_QTRY_END

QTEST_MAIN(KeysAndSelectionTest)
#include "keys_and_selection_test.moc"
