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
#include "tolerance/explanation.h"
#include "tolerance/query.h"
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

    // A first query, then the row's query: the result box shows the outcome
    // and says the core's explanation of it, told whether the box was empty
    // before, which the core's tests check word for word.
    void everyQueryExplainsItsResult_data() {
        QTest::addColumn<QString>("firstMainParameter");
        QTest::addColumn<QString>("firstGrade");
        QTest::addColumn<QString>("mainParameter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("boxWasEmpty");
        // clang-format off
        QTest::newRow("shown") << "2000" << "7" << "50" << "7" << "0.012" << true;
        QTest::newRow("shown, read as it looks") << "50" << "1" << QStringLiteral("５００") << QStringLiteral("７") << "0.04" << false;
        QTest::newRow("shown, as read and narrowed") << "50" << "7" << "10.0000001" << "7" << "0.005" << false;
        QTest::newRow("cleared") << "50" << "7" << "2000" << "7" << "" << false;
        QTest::newRow("cleared, no number") << "50" << "7" << QStringLiteral("\u200B") << "7" << "" << false;
        QTest::newRow("digits unread") << "50" << "7" << "40,5" << "7" << "0.01" << false;
        QTest::newRow("left as it was") << "50" << "1" << "500" << "13" << "0.0005" << false;
        QTest::newRow("left empty") << "2000" << "7" << "50" << QStringLiteral("七") << "" << true;
        // clang-format on
    }
    void everyQueryExplainsItsResult() {
        QFETCH(QString, firstMainParameter);
        QFETCH(QString, firstGrade);
        QFETCH(QString, mainParameter);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        QFETCH(bool, boxWasEmpty);
        const velkaro::QueryOutcome outcome =
            velkaro::evaluate(mainParameter.toStdString(), grade.toStdString());
        const QString explanation = QString::fromStdString(velkaro::explain(outcome, boxWasEmpty));
        const QString spoken =
            QString::fromStdString(velkaro::spoken_explanation(outcome, boxWasEmpty));
        commit_over(main_parameter_box(), firstMainParameter);
        commit_over(grade_box()->lineEdit(), firstGrade);
        click_query();
        QCOMPARE(result_box()->text().isEmpty(), boxWasEmpty);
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
                     QString::fromStdString(velkaro::explain(velkaro::evaluate("50", "7"), true)));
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
