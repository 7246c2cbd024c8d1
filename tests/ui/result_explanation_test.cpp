// SPDX-License-Identifier: MIT
// The result box's tooltip and accessible description say what the shown
// value rests on, after every query, for texts typed, pasted or committed by
// an input method.
#include "ui/main_window.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

#include <memory>

#include "ui/control_names.h"
#include "ui_driver.h"

using velkaro::testing_support::commit_over;
using velkaro::testing_support::named;
namespace names = velkaro::ui::names;

class ResultExplanationTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window_ = std::make_unique<velkaro::ui::MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // A first query, then the row's query; what the result box shows and
    // says after the second.
    void everyQueryExplainsItsResult_data() {
        QTest::addColumn<QString>("firstMainParameter");
        QTest::addColumn<QString>("firstGrade");
        QTest::addColumn<QString>("mainParameter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("shown") << "2000"
                               << "7"
                               << "50"
                               << "7"
                               << "0.012"
                               << QStringLiteral(
                                      "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm");
        QTest::newRow("shown, read as it looks")
            << "50"
            << "1" << QStringLiteral("５００") << QStringLiteral("７") << "0.04"
            << QStringLiteral("L = 500 mm（400 < L ≤ 630），7 级：0.04 mm = 40 µm");
        QTest::newRow("shown, as read and narrowed")
            << "50"
            << "7"
            << "10.0000001"
            << "7"
            << "0.005" << QStringLiteral("L = 10 mm（0 < L ≤ 10），7 级：0.005 mm = 5 µm");
        QTest::newRow("cleared") << "50"
                                 << "7"
                                 << "2000"
                                 << "7"
                                 << "" << QStringLiteral("L = 2000 mm 不在 0 < L ≤ 1000 mm 之内");
        QTest::newRow("cleared, no number")
            << "50"
            << "7" << QStringLiteral("\u200B") << "7"
            << "" << QStringLiteral("主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内");
        QTest::newRow("left as it was")
            << "50"
            << "1"
            << "500"
            << "13"
            << "0.0005" << QStringLiteral("公差等级 13 不是 1–12 的等级；显示的仍是之前查询的结果");
        QTest::newRow("left empty") << "2000"
                                    << "7"
                                    << "50" << QStringLiteral("七") << ""
                                    << QStringLiteral("公差等级不是数字，查不到公差值");
    }
    void everyQueryExplainsItsResult() {
        QFETCH(QString, firstMainParameter);
        QFETCH(QString, firstGrade);
        QFETCH(QString, mainParameter);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        QFETCH(QString, explanation);
        commit_over(td(), firstMainParameter);
        commit_over(cdj()->lineEdit(), firstGrade);
        clickQuery();
        commit_over(td(), mainParameter);
        commit_over(cdj()->lineEdit(), grade);
        QCOMPARE(cdj()->currentText(), grade);
        clickQuery();

        QCOMPARE(tgcz()->text(), result);
        QCOMPARE(tgcz()->toolTip(), explanation);
        QCOMPARE(tgcz()->accessibleDescription(), explanation);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tgcz());
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Description), explanation);
    }

    // What a person sees when the pointer rests on the result box.
    void hoverShowsTheExplanation() {
        clickQuery();
        const QPoint middle = tgcz()->rect().center();
        QHelpEvent hover(QEvent::ToolTip, middle, tgcz()->mapToGlobal(middle));
        QApplication::sendEvent(tgcz(), &hover);
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"));
        QVERIFY(QToolTip::isVisible());
        QToolTip::hideText();
    }

    void noExplanationBeforeTheFirstQuery() {
        QVERIFY(tgcz()->toolTip().isEmpty());
        QVERIFY(tgcz()->accessibleDescription().isEmpty());
    }

  private:
    QLineEdit* td() { return named<QLineEdit>(*window_, names::main_parameter_box); }
    QComboBox* cdj() { return named<QComboBox>(*window_, names::grade_box); }
    QLineEdit* tgcz() { return named<QLineEdit>(*window_, names::result_box); }
    void clickQuery() {
        QTest::mouseClick(named<QPushButton>(*window_, names::query_button), Qt::LeftButton);
    }

    std::unique_ptr<velkaro::ui::MainWindow> window_;
};

QTEST_MAIN(ResultExplanationTest)
#include "result_explanation_test.moc"
