// SPDX-License-Identifier: MIT
#include "windows/main_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

#include "main_window_fixture.h"
#include "resources/control_names.h"
#include "ui_driver.h"

using velkaro::testing_support::click_ends_event_loop;
using velkaro::testing_support::commit_over;
using velkaro::testing_support::focused_control;
using velkaro::testing_support::MainWindowFixture;
using velkaro::testing_support::named;
using velkaro::testing_support::type_over;
namespace names = velkaro::ui::names;

// Checks the main window as a user meets it: its start-up state, layout and captions, what a query
// does with typed texts, how the grade steps, and how the window is named, sized and closed. The
// fixture's init() and cleanup() give each data row a new window, so no row sees texts left by
// another. Query tests fill the boxes, click the Query button and read the result box. Many of
// them lean on one known answer: the start-up texts "50" and "7" give "0.012".
class MainWindowTest : public MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    void startsWithTheDesignTextsAndFocus() {
        QCOMPARE(main_window()->windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("50"));
        QCOMPARE(grade_box()->currentText(), QStringLiteral("7"));
        QVERIFY(result_box()->text().isEmpty());
        // The focus starts on the last stop of the Tab order, so the first Tab leads to the Query
        // button; tabCyclesInTheDesignOrder() counts on it.
        QCOMPARE(focused_control(*main_window()), QString::fromUtf8(names::result_box));
        QCOMPARE(grade_box()->count(), 12);
        QCOMPARE(grade_box()->itemText(0), QStringLiteral("1"));
        QCOMPARE(grade_box()->itemText(11), QStringLiteral("12"));

        // The start-up texts are a valid query as they stand, though the result stays empty until
        // the button is clicked.
        click_query();
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
    }

    // The designed layout, as the design gives it: the controls in the order they are made
    // (which screen readers and the system tests walk), each of its kind, at its place in twips,
    // which at 96 dots per inch are 15 to a pixel.
    void controlsAreMadeAsDesigned() {
        struct Control {
            const char* name;
            const char* class_name;
            int left, top, width, height;  // twips
        };
        // clang-format off
        const Control designed[] = {
            {"TD",              "velkaro::ui::NumberLineEdit", 1560,  120, 975, 270},
            {"Cdj",             "velkaro::ui::GradeComboBox",  1560,  480, 975, 300},
            {"Command应用举例", "velkaro::ui::EnterPushButton", 120, 1200, 975, 375},
            {"Command退出",     "velkaro::ui::EnterPushButton", 1800, 1200, 735, 375},
            {"Command查询",     "velkaro::ui::EnterPushButton", 1080, 1200, 735, 375},
            {"Tgcz",            "velkaro::ui::NumberLineEdit", 1560,  840, 975, 270},
            {"Label1",          "QLabel",                       600,  120, 975, 255},
            {"Label2",          "QLabel",                       720,  480, 735, 255},
            {"Label3",          "QLabel",                       600,  840, 975, 255},
        };
        // clang-format on
        constexpr int kTwipsPerPixel = 15;
        QCOMPARE(main_window()->objectName(), QStringLiteral("Form1"));
        // 2610 by 1665 twips are 174 by 111 pixels. The sizes and places in the table are
        // multiples of 15 too, so the divisions lose nothing.
        QCOMPARE(main_window()->size(), QSize(2610, 1665) / kTwipsPerPixel);
        // Direct children only, or the grade box's inner line edit would turn up in the list as
        // well. Qt keeps children in the order they were made, but raise() and lower() on a
        // control move it within that list and would break the comparison.
        const auto children =
            main_window()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Comes before the loop because a failed QCOMPARE leaves the function: the loop indexes
        // the children by the table's length.
        QCOMPARE(children.size(), std::size(designed));
        for (std::size_t i = 0; i < std::size(designed); ++i) {
            const QWidget* child = children.at(static_cast<qsizetype>(i));
            const Control& control = designed[i];
            QCOMPARE(child->objectName(), QString::fromUtf8(control.name));
            // The full class name is compared, namespace included, so a plain QLineEdit or
            // QPushButton in place of the program's own class fails here.
            QCOMPARE(child->metaObject()->className(), control.class_name);
            QCOMPARE(child->geometry(),
                     QRect(control.left / kTwipsPerPixel, control.top / kTwipsPerPixel,
                           control.width / kTwipsPerPixel, control.height / kTwipsPerPixel));
        }
    }

    void captionsFitTheirControls_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {
                 names::main_parameter_label,
                 names::grade_label,
                 names::result_label,
                 names::query_button,
                 names::exit_button,
                 names::examples_button,
             }) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void captionsFitTheirControls() {
        QFETCH(QString, name);
        auto* control = main_window()->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // Labels and buttons share no class with a text() method, but both have a "text" property.
        // A control without one gives an empty string, which the next check catches.
        const QString text = control->property("text").toString();
        QVERIFY(!text.isEmpty());
        // Measured with the control's own font, so the outcome depends on the fonts of the machine
        // that runs the test.
        QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= control->width(),
                 qPrintable(text + QStringLiteral(" is clipped")));
    }

    // The result box starts as "0.012" from the start-up query; then the
    // row's texts are typed and Query is clicked.
    void queryAppliesTheOutcome_data() {
        QTest::addColumn<QString>("mainParameter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("another cell") << "1000" << "12" << "0.6";
        // The number is read up to the unit, so "16mm" counts as 16.
        QTest::newRow("unit after the number") << "16mm" << "1" << "0.00025";
        QTest::newRow("outside the table clears") << "2000" << "7" << "";
        // The main parameter decides first. A grade that is not a number would by itself leave the
        // old result standing, as the "abc" row shows, yet with no main parameter the box is
        // cleared.
        QTest::newRow("empty main parameter clears, whatever the grade") << "" << "x" << "";
        QTest::newRow("grade 13 leaves the result") << "1000" << "13" << "0.012";
        QTest::newRow("grade not a number leaves the result") << "1000" << "abc" << "0.012";
        QTest::newRow("empty grade leaves the result") << "1000" << "" << "0.012";
        // clang-format on
    }
    void queryAppliesTheOutcome() {
        QFETCH(QString, mainParameter);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        // Fills the result box with "0.012" so that the rows can tell a cleared result from one
        // left alone; from an empty box the two would look the same.
        click_query();
        type_over(main_parameter_box(), mainParameter);
        type_over(grade_box(), grade);
        click_query();
        QCOMPARE(result_box()->text(), result);
        // A query must not tidy up what was typed: "16mm" and "abc" stay in their boxes as they
        // are.
        QCOMPARE(main_parameter_box()->text(), mainParameter);
        QCOMPARE(grade_box()->currentText(), grade);
    }

    void gradePickedFromTheList() {
        // The click only brings the focus to the box; the Down key then steps from the start-up
        // grade 7 to 8, without the list being opened.
        QTest::mouseClick(grade_box()->lineEdit(), Qt::LeftButton);
        QTest::keyClick(grade_box(), Qt::Key_Down);
        QCOMPARE(grade_box()->currentText(), QStringLiteral("8"));
        click_query();
        QCOMPARE(result_box()->text(), QStringLiteral("0.02"));
    }

    // The arrow keys, sent to the edit field where the focus is, and the
    // wheel step on from the entry the typed text names. The text comes as
    // an input method commits it, as full-width digits can only come.
    void stepsFromTheTypedGrade_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("9, Down") << "9" << "Down" << "10";
        QTest::newRow("blanks around 9, Down") << " 9 " << "Down" << "10";
        // "09" is matched to the entry "9" by its value, not by its spelling, so Up gives 8.
        QTest::newRow("leading zero, Up") << "09" << "Up" << "8";
        QTest::newRow("full-width 9, as the query reads it, Down") << "９" << "Down" << "10";
        QTest::newRow("12, Down stays on the last entry") << "12" << "Down" << "12";
        QTest::newRow("1, Page Up stays on the first entry") << "1" << "PageUp" << "1";
        // "13" matches none of the 12 entries, so the step starts from the entry chosen last, the
        // 7 of start-up, and Down gives 8.
        QTest::newRow("no entry named: steps from the last pick, 7") << "13" << "Down" << "8";
        QTest::newRow("9, wheel towards the user") << "9" << "wheel down" << "10";
        QTest::newRow("09, wheel away from the user") << "09" << "wheel up" << "8";
        // clang-format on
    }
    void stepsFromTheTypedGrade() {
        QFETCH(QString, typed);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // The text goes straight to the inner line edit, and the combo box's current entry still
        // is 7. A step that ignored the typed text would therefore show 8 after Down, not 10.
        commit_over(grade_box()->lineEdit(), typed);
        if (input.startsWith(QStringLiteral("wheel"))) {
            // 120 is one notch of an ordinary wheel in Qt's units. A positive value turns away
            // from the user and goes to the entry before, a negative one to the entry after.
            const int delta = input.endsWith(QStringLiteral("up")) ? 120 : -120;
            const QPointF at = grade_box()->rect().center();
            // Qt Test has no helper for the wheel here, so the event is built by hand, with its
            // position both in the box and on the screen, no pixel delta and a vertical angle
            // delta.
            QWheelEvent wheel(at, grade_box()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grade_box(), &wheel);
        } else {
            // Every input other than "Down", "Up" and the wheel ones ends up as Page Up, so a new
            // key in the table needs its own case here.
            const Qt::Key key = input == QStringLiteral("Down") ? Qt::Key_Down
                                : input == QStringLiteral("Up") ? Qt::Key_Up
                                                                : Qt::Key_PageUp;
            QTest::keyClick(grade_box()->lineEdit(), key);
        }
        QCOMPARE(grade_box()->currentText(), shown);
    }

    void enterRunsNoQueryAndAddsNothing() {
        QTest::mouseClick(main_parameter_box(), Qt::LeftButton);
        // Pressed while the boxes still hold "50" and "7": if Return ran a query, the result box
        // would show "0.012" and the check for an empty one would fail.
        QTest::keyClick(main_parameter_box(), Qt::Key_Return);
        type_over(grade_box(), QStringLiteral("99"));
        QTest::keyClick(grade_box()->lineEdit(), Qt::Key_Return);
        QTest::keyClick(grade_box()->lineEdit(), Qt::Key_Enter);
        QVERIFY(result_box()->text().isEmpty());
        // An editable combo box by default adds the typed text to its list on Enter, which would
        // make this 13 entries with "99" among them.
        QCOMPARE(grade_box()->count(), 12);
        QCOMPARE(grade_box()->findText(QStringLiteral("99")), -1);
    }

    void resultBoxIsReadOnlyButCopyable() {
        click_query();
        QTest::mouseClick(result_box(), Qt::LeftButton);
        // Digits and Backspace are both tried, as a box could refuse new text and still let the
        // old be deleted.
        QTest::keyClicks(result_box(), QStringLiteral("123"));
        QTest::keyClick(result_box(), Qt::Key_Backspace);
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
        QTest::keyClick(result_box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(result_box(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.012"));
    }

    // A line edit holds at most 32,767 characters; a paste of that many, or
    // more, is read like any other text.
    void hugePasteIsReadWhole() {
        // 32,765 zeros and "50" make exactly 32,767 characters, so the "999" added for the
        // clipboard is what the limit cuts off. The number read is 50 and gives "0.012"; if the
        // reading stopped early it would see only zeros.
        const QString huge = QString(32'765, QLatin1Char('0')) + QStringLiteral("50");
        QApplication::clipboard()->setText(huge + QStringLiteral("999"));
        QTest::mouseClick(main_parameter_box(), Qt::LeftButton);
        // The old text has to be selected first, so that the paste replaces it and has the whole
        // length to itself.
        QTest::keyClick(main_parameter_box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(main_parameter_box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(main_parameter_box()->text(), huge);
        click_query();
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
    }

    void tabCyclesInTheDesignOrder() {
        // The list ends with the result box, where the focus starts, so six Tabs go once round and
        // show that the order closes into a cycle.
        const QStringList order = {
            QString::fromUtf8(names::query_button),       QString::fromUtf8(names::exit_button),
            QString::fromUtf8(names::examples_button),    QString::fromUtf8(names::grade_box),
            QString::fromUtf8(names::main_parameter_box), QString::fromUtf8(names::result_box)};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused_control(*main_window()), next);
        }
    }

    void boxesAreNamedForScreenReaders_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("main parameter") << names::main_parameter_box << "主参数(mm)";
        QTest::newRow("grade") << names::grade_box << "公差等级";
        QTest::newRow("result") << names::result_box << "公差值(mm)";
    }
    void boxesAreNamedForScreenReaders() {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        auto* box = main_window()->findChild<QWidget*>(name);
        QVERIFY(box != nullptr);
        QCOMPARE(box->accessibleName(), accessibleName);
        // Linux screen readers name an editable box by the label that labels it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible != nullptr);
        const auto labels = accessible->relations(QAccessible::Label);
        // Exactly one label: a box tied to none, or to a second one as well, would not be
        // announced by the caption beside it.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), accessibleName);
        // Windows' UI Automation puts the focus of an editable combo box on its line edit.
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            // The inner line edit is an accessible object of its own and does not get the combo
            // box's name by itself, so it is checked apart.
            QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(combo->lineEdit());
            QVERIFY(edit != nullptr);
            QCOMPARE(edit->text(QAccessible::Name), accessibleName);
            // A description would be read out in addition to the name.
            QVERIFY(edit->text(QAccessible::Description).isEmpty());
        }
    }

    void windowIsFixedWithoutMaximize() {
        QCOMPARE(main_window()->size(), QSize(174, 111));
        // Equal minimum and maximum sizes are what keep the window from being resized; the flags
        // below only decide which title bar buttons it asks for.
        QCOMPARE(main_window()->minimumSize(), QSize(174, 111));
        QCOMPARE(main_window()->maximumSize(), QSize(174, 111));
        const Qt::WindowFlags flags = main_window()->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    }

    void exitEndsTheEventLoopWithNoWindowLeft() {
        // Clicks Exit with an event loop running, so it covers the end of the loop, which the
        // Enter test in keys_and_selection_test.cpp cannot. The window object still belongs to the
        // fixture afterwards, so it can be asked whether it is visible.
        QVERIFY(click_ends_event_loop(button(names::exit_button)));
        QVERIFY(!main_window()->isVisible());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header; without it the
// class's meta-object code would be missing at link time.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
