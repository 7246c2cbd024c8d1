// SPDX-License-Identifier: MIT
// The result box's tooltip and accessible description say what the shown
// value rests on, after every query, for texts typed, pasted or committed by
// an input method.
#include "windows/main_window.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

#include <utility>

#include "main_window_fixture.h"
#include "resources/control_names.h"
#include "startup/application.h"
#include "ui_driver.h"

using velkaro::testing_support::commit_over;
using velkaro::testing_support::focused_control;
namespace names = velkaro::ui::names;
using velkaro::testing_support::MainWindowFixture;

VELKARO_QTRY_BEGIN
class ResultExplanationTest : public MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    // The program's own set-up, with the boxes' accessible interfaces.
    void initTestCase() { velkaro::ui::set_up_application(); }

    // A first query, then the row's query; what the result box shows and
    // says after the second.
    void everyQueryExplainsItsResult_data() {
        QTest::addColumn<QString>("firstMainParameter");
        QTest::addColumn<QString>("firstGrade");
        QTest::addColumn<QString>("mainParameter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("explanation");
        // What a screen reader says after the value, where it differs.
        QTest::addColumn<QString>("spoken");
        // clang-format off
        QTest::newRow("shown") << "2000" << "7" << "50" << "7" << "0.012" << QStringLiteral("L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm") << QString();
        QTest::newRow("shown, read as it looks") << "50" << "1" << QStringLiteral("５００") << QStringLiteral("７") << "0.04" << QStringLiteral("L = 500 mm（400 < L ≤ 630），7 级：0.04 mm = 40 µm") << QString();
        QTest::newRow("shown, as read and narrowed") << "50" << "7" << "10.0000001" << "7" << "0.005" << QStringLiteral("L = 10 mm（0 < L ≤ 10），7 级：0.005 mm = 5 µm") << QString();
        QTest::newRow("cleared") << "50" << "7" << "2000" << "7" << "" << QStringLiteral("L = 2000 mm 不在 0 < L ≤ 1000 mm 之内") << QStringLiteral("公差值已清空：L = 2000 mm 不在 0 < L ≤ 1000 mm 之内");
        QTest::newRow("cleared, no number") << "50" << "7" << QStringLiteral("\u200B") << "7" << "" << QStringLiteral("主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内") << QStringLiteral("公差值已清空：主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内");
        QTest::newRow("digits unread") << "50" << "7" << "40,5" << "7" << "0.01" << QStringLiteral("主参数只读了“40”，没有读“,5”；L = 40 mm（25 < L ≤ 40），7 级：0.01 mm = 10 µm") << QString();
        QTest::newRow("left as it was") << "50" << "1" << "500" << "13" << "0.0005" << QStringLiteral("公差等级 13 不是 1–12 的等级；显示的仍是之前查询的结果") << QString();
        QTest::newRow("left empty") << "2000" << "7" << "50" << QStringLiteral("七") << "" << QStringLiteral("公差等级不是数字，查不到公差值") << QString();
        // clang-format on
    }
    void everyQueryExplainsItsResult() {
        QFETCH(QString, firstMainParameter);
        QFETCH(QString, firstGrade);
        QFETCH(QString, mainParameter);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        QFETCH(QString, explanation);
        QFETCH(QString, spoken);
        if (spoken.isNull()) {
            spoken = explanation;
        }
        commit_over(main_parameter_box(), firstMainParameter);
        commit_over(grade_box()->lineEdit(), firstGrade);
        click_query();
        commit_over(main_parameter_box(), mainParameter);
        commit_over(grade_box()->lineEdit(), grade);
        QCOMPARE(grade_box()->currentText(), grade);
        click_query();

        QCOMPARE(result_box()->text(), result);
        QCOMPARE(result_box()->toolTip(), explanation);
        QCOMPARE(result_box()->accessibleDescription(), spoken);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(result_box());
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Description), spoken);
    }

    // What a person sees when the pointer rests on the result box.
    void hoverShowsTheExplanation() {
        click_query();
        const QPoint middle = result_box()->rect().center();
        QHelpEvent hover(QEvent::ToolTip, middle, result_box()->mapToGlobal(middle));
        QApplication::sendEvent(result_box(), &hover);
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"));
        QVERIFY(QToolTip::isVisible());
        QToolTip::hideText();
    }

    // Without an assistive technology the focus stays on Query, query after
    // query, and the result is not selected. (With one, the focus moves to
    // the result box: the AT-SPI and Orca tests check that.)
    void queryLeavesTheFocusOnTheButton() {
        QVERIFY(!QAccessible::isActive());
        QPushButton* query = button(names::query_button);
        for (const char* main_parameter : {"50", "1200", "50"}) {
            commit_over(main_parameter_box(), QString::fromUtf8(main_parameter));
            query->setFocus(Qt::TabFocusReason);
            QTest::keyClick(query, Qt::Key_Space);
            QCOMPARE(focused_control(*main_window()), QString::fromUtf8(names::query_button));
            QVERIFY(!result_box()->hasSelectedText());
        }
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
    }

    // A screen reader reads a box's line by its runs of text attributes: one
    // run holds the whole text, so the value is read to its last digit. The
    // boxes read and change as before through the text interfaces.
    void screenReaderReadsTheWholeValue() {
        click_query();
        QAccessibleInterface* result = QAccessible::queryAccessibleInterface(result_box());
        QVERIFY(result != nullptr);
        QCOMPARE(result->role(), QAccessible::EditableText);
        QVERIFY(result->state().readOnly);
        // Qt's own interface marks every line edit editable, read-only or not (seen with 6.8.2).
        QVERIFY(!result->state().editable);
        QCOMPARE(result->text(QAccessible::Value), QStringLiteral("0.012"));
        QAccessibleTextInterface* text = result->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), 5);
        QCOMPARE(text->text(0, 5), QStringLiteral("0.012"));
        int previous_right = -1;
        for (int offset = 0; offset < 5; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, 5));
            const QRect character = text->characterRect(offset);
            QVERIFY(character.left() >= previous_right);
            QVERIFY(result->rect().contains(character));
            QCOMPARE(text->offsetAtPoint(character.center()), offset);
            previous_right = character.right();
        }
        text->setSelection(0, 2, 5);
        QCOMPARE(result_box()->selectedText(), QStringLiteral("012"));
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 5));
        result->editableTextInterface()->replaceText(0, 5, QStringLiteral("9"));
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));

        QAccessibleInterface* main_parameter =
            QAccessible::queryAccessibleInterface(main_parameter_box());
        QVERIFY(main_parameter->state().editable);
        main_parameter->editableTextInterface()->replaceText(0, 2, QStringLiteral("40,5"));
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("40,5"));
        QCOMPARE(main_parameter->text(QAccessible::Name), QStringLiteral("主参数(mm)"));
    }

    void noExplanationBeforeTheFirstQuery() {
        QVERIFY(result_box()->toolTip().isEmpty());
        QVERIFY(result_box()->accessibleDescription().isEmpty());
    }
};
VELKARO_QTRY_END

QTEST_MAIN(ResultExplanationTest)
#include "result_explanation_test.moc"
