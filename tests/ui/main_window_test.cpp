// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

#include <memory>

#include "ui/control_names.h"
#include "ui_driver.h"

using velkaro::testing_support::click_ends_event_loop;
using velkaro::testing_support::commit_over;
using velkaro::testing_support::focused_control;
using velkaro::testing_support::named;
using velkaro::testing_support::type_over;
namespace names = velkaro::ui::names;

class MainWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        window_ = std::make_unique<velkaro::ui::MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void startsWithTheDesignTextsAndFocus() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(td()->text(), QStringLiteral("50"));
        QCOMPARE(cdj()->currentText(), QStringLiteral("7"));
        QVERIFY(tgcz()->text().isEmpty());
        QCOMPARE(focused_control(*window_), QStringLiteral("Tgcz"));
        QCOMPARE(cdj()->count(), 12);
        QCOMPARE(cdj()->itemText(0), QStringLiteral("1"));
        QCOMPARE(cdj()->itemText(11), QStringLiteral("12"));

        clickQuery();
        QCOMPARE(tgcz()->text(), QStringLiteral("0.012"));
    }

    void captionsFitTheirControls_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {names::main_parameter_label, names::grade_label, names::result_label,
              names::query_button, names::exit_button, names::examples_button}) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void captionsFitTheirControls() {
        QFETCH(QString, name);
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        const QString text = control->property("text").toString();
        QVERIFY(!text.isEmpty());
        QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= control->width(),
                 qPrintable(text + QStringLiteral(" is clipped")));
    }

    // The result box starts as "0.012" from the start-up query; then the
    // row's texts are typed and Query is clicked.
    void queryAppliesTheOutcome_data() {
        QTest::addColumn<QString>("mainParameter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result");
        QTest::newRow("another cell") << "1000"
                                      << "12"
                                      << "0.6";
        QTest::newRow("unit after the number") << "16mm"
                                               << "1"
                                               << "0.00025";
        QTest::newRow("outside the table clears") << "2000"
                                                  << "7"
                                                  << "";
        QTest::newRow("empty main parameter clears, whatever the grade") << ""
                                                                         << "x"
                                                                         << "";
        QTest::newRow("grade 13 leaves the result") << "1000"
                                                    << "13"
                                                    << "0.012";
        QTest::newRow("grade not a number leaves the result") << "1000"
                                                              << "abc"
                                                              << "0.012";
        QTest::newRow("empty grade leaves the result") << "1000"
                                                       << ""
                                                       << "0.012";
    }
    void queryAppliesTheOutcome() {
        QFETCH(QString, mainParameter);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        clickQuery();
        type_over(td(), mainParameter);
        type_over(cdj(), grade);
        clickQuery();
        QCOMPARE(tgcz()->text(), result);
        QCOMPARE(td()->text(), mainParameter);
        QCOMPARE(cdj()->currentText(), grade);
    }

    void gradePickedFromTheList() {
        QTest::mouseClick(cdj()->lineEdit(), Qt::LeftButton);
        QTest::keyClick(cdj(), Qt::Key_Down);
        QCOMPARE(cdj()->currentText(), QStringLiteral("8"));
        clickQuery();
        QCOMPARE(tgcz()->text(), QStringLiteral("0.02"));
    }

    // The arrow keys, sent to the edit field where the focus is, and the
    // wheel step on from the entry the typed text names. The text comes as
    // an input method commits it, as full-width digits can only come.
    void stepsFromTheTypedGrade_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("9, Down") << "9"
                                 << "Down"
                                 << "10";
        QTest::newRow("blanks around 9, Down") << " 9 "
                                               << "Down"
                                               << "10";
        QTest::newRow("leading zero, Up") << "09"
                                          << "Up"
                                          << "8";
        QTest::newRow("full-width 9, as the query reads it, Down") << "９"
                                                                   << "Down"
                                                                   << "10";
        QTest::newRow("12, Down stays on the last entry") << "12"
                                                          << "Down"
                                                          << "12";
        QTest::newRow("1, Page Up stays on the first entry") << "1"
                                                             << "PageUp"
                                                             << "1";
        QTest::newRow("no entry named: steps from the last pick, 7") << "13"
                                                                     << "Down"
                                                                     << "8";
        QTest::newRow("9, wheel towards the user") << "9"
                                                   << "wheel down"
                                                   << "10";
        QTest::newRow("09, wheel away from the user") << "09"
                                                      << "wheel up"
                                                      << "8";
    }
    void stepsFromTheTypedGrade() {
        QFETCH(QString, typed);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        commit_over(cdj()->lineEdit(), typed);
        if (input.startsWith(QStringLiteral("wheel"))) {
            const int delta = input.endsWith(QStringLiteral("up")) ? 120 : -120;
            const QPointF at = cdj()->rect().center();
            QWheelEvent wheel(at, cdj()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(cdj(), &wheel);
        } else {
            const Qt::Key key = input == QStringLiteral("Down") ? Qt::Key_Down
                                : input == QStringLiteral("Up") ? Qt::Key_Up
                                                                : Qt::Key_PageUp;
            QTest::keyClick(cdj()->lineEdit(), key);
        }
        QCOMPARE(cdj()->currentText(), shown);
    }

    void enterRunsNoQueryAndAddsNothing() {
        QTest::mouseClick(td(), Qt::LeftButton);
        QTest::keyClick(td(), Qt::Key_Return);
        type_over(cdj(), QStringLiteral("99"));
        QTest::keyClick(cdj()->lineEdit(), Qt::Key_Return);
        QTest::keyClick(cdj()->lineEdit(), Qt::Key_Enter);
        QVERIFY(tgcz()->text().isEmpty());
        QCOMPARE(cdj()->count(), 12);
        QCOMPARE(cdj()->findText(QStringLiteral("99")), -1);
    }

    void resultBoxIsReadOnlyButCopyable() {
        clickQuery();
        QTest::mouseClick(tgcz(), Qt::LeftButton);
        QTest::keyClicks(tgcz(), QStringLiteral("123"));
        QTest::keyClick(tgcz(), Qt::Key_Backspace);
        QCOMPARE(tgcz()->text(), QStringLiteral("0.012"));
        QTest::keyClick(tgcz(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(tgcz(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.012"));
    }

    // A line edit holds at most 32,767 characters; a paste of that many, or
    // more, is read like any other text.
    void hugePasteIsReadWhole() {
        const QString huge = QString(32'765, QLatin1Char('0')) + QStringLiteral("50");
        QApplication::clipboard()->setText(huge + QStringLiteral("999"));
        QTest::mouseClick(td(), Qt::LeftButton);
        QTest::keyClick(td(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(td(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(td()->text(), huge);
        clickQuery();
        QCOMPARE(tgcz()->text(), QStringLiteral("0.012"));
    }

    void tabCyclesInTheDesignOrder() {
        const QStringList order = {QStringLiteral("Command查询"),
                                   QStringLiteral("Command退出"),
                                   QStringLiteral("Command应用举例"),
                                   QStringLiteral("Cdj"),
                                   QStringLiteral("TD"),
                                   QStringLiteral("Tgcz")};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused_control(*window_), next);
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
        auto* box = window_->findChild<QWidget*>(name);
        QVERIFY(box != nullptr);
        QCOMPARE(box->accessibleName(), accessibleName);
        // Linux screen readers name an editable box by the label that labels it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible != nullptr);
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), accessibleName);
    }

    void windowIsFixedWithoutMaximize() {
        QCOMPARE(window_->size(), QSize(174, 111));
        QCOMPARE(window_->minimumSize(), QSize(174, 111));
        QCOMPARE(window_->maximumSize(), QSize(174, 111));
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    }

    void exitEndsTheEventLoopWithNoWindowLeft() {
        QVERIFY(click_ends_event_loop(button(names::exit_button)));
        QVERIFY(!window_->isVisible());
    }

  private:
    QLineEdit* td() { return named<QLineEdit>(*window_, names::main_parameter_box); }
    QComboBox* cdj() { return named<QComboBox>(*window_, names::grade_box); }
    QLineEdit* tgcz() { return named<QLineEdit>(*window_, names::result_box); }
    QPushButton* button(const char* name) { return named<QPushButton>(*window_, name); }
    void clickQuery() { QTest::mouseClick(button(names::query_button), Qt::LeftButton); }

    std::unique_ptr<velkaro::ui::MainWindow> window_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
