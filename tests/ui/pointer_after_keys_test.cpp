// SPDX-License-Identifier: MIT
// Keys and the clicks after them in order while an assistive technology listens, with a stand-in
// for Qt's AT-SPI bridge: an application event filter that takes each key the window system
// delivers to a window and posts a copy to the window later, as the bridge does once the
// accessibility registry has answered (or drops it, as for a key the screen reader consumed).
// Keys and clicks go through the window, as the window system delivers them.
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>

#include "main_window_fixture.h"
#include "qt_workarounds/pointer_after_keys.h"

namespace {

using namespace std::chrono_literals;

constexpr qint64 limit = velkaro::ui::PointerAfterKeys::limit.count();

// Whether the stand-in assistive technology listens (Qt's offscreen platform has none).
bool listening = false;

// The program's application, with the stand-in.
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        return pointer_after_keys_.notify(*this, receiver, event);
    }

  private:
    velkaro::ui::PointerAfterKeys pointer_after_keys_{[] { return listening; }};
};

class SlowBridge : public QObject {
  public:
    // How long the registry takes to answer; consume: the screen reader takes the keys.
    std::chrono::milliseconds delay = 40ms;
    bool consume = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        if (!consume) {
            // Freed with the timer's functor if the window goes first.
            std::shared_ptr<QEvent> copy(event->clone());
            QTimer::singleShot(delay, window, [window, copy] {
                QCoreApplication::postEvent(window, copy->clone());
            });
        }
        return true;
    }
};

// The pointer's comings and goings and its button's presses and releases that reach the widget
// this filter is installed on, named as QEvent names them, in their order.
class Seen : public QObject {
  public:
    QStringList events;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::MouseButtonPress ||
            type == QEvent::MouseButtonRelease) {
            events << QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
        }
        return false;
    }
};

VELKARO_QTRY_BEGIN
class PointerAfterKeysTest : public velkaro::testing_support::MainWindowFixture {
    Q_OBJECT

  private:
    QWindow* window() { return main_window()->windowHandle(); }
    QPoint centre_of(const QWidget* control) {
        return control->mapTo(main_window(), control->rect().center());
    }
    void click(const QWidget* control) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre_of(control));
    }
    void type(const QString& keys) {
        for (const QChar key : keys) {
            QTest::keyClick(window(), key.toLatin1());
        }
    }
    // "50" typed into the main parameter box and 查询 clicked at once.
    void type_then_query() {
        main_parameter_box()->clear();
        click(main_parameter_box());
        type(QStringLiteral("50"));
        click(button(velkaro::ui::names::query_button));
    }

    SlowBridge bridge_;

  private Q_SLOTS:
    void init() {
        listening = true;
        bridge_.delay = 40ms;
        bridge_.consume = false;
        qApp->installEventFilter(&bridge_);
        show_main_window();
    }
    void cleanup() {
        close_main_window();
        qApp->removeEventFilter(&bridge_);
        listening = false;
    }

    void aClickWaitsForTheKeysTypedBeforeIt() {
        type_then_query();
        QTRY_COMPARE(result_box()->text(), QStringLiteral("0.012"));
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("50"));
    }

    void aClickIntoAnotherBoxLeavesEachBoxItsKeys() {
        main_parameter_box()->clear();
        grade_box()->setEditText(QString());
        click(main_parameter_box());
        type(QStringLiteral("50"));
        click(grade_box());
        type(QStringLiteral("8"));
        QTRY_COMPARE(grade_box()->currentText(), QStringLiteral("8"));
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("50"));
    }

    // A double-click that came while keys were held is still one (the examples picture closes
    // its window so; here the result box selects its number).
    void aHeldDoubleClickStaysADoubleClick() {
        click_query();
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
        click(main_parameter_box());
        type(QStringLiteral("1"));
        QTest::mouseDClick(window(), Qt::LeftButton, {}, centre_of(result_box()));
        QTRY_COMPARE(result_box()->selectedText(), QStringLiteral("0.012"));
    }

    // A drag that came while keys were held selects what it went over, the keys in.
    void aHeldDragSelectsAfterTheKeys() {
        QLineEdit* box = main_parameter_box();
        click(box);
        type(QStringLiteral("1"));
        const QPoint left = box->mapTo(main_window(), QPoint(1, box->height() / 2));
        const QPoint right = box->mapTo(main_window(), QPoint(box->width() - 2, box->height() / 2));
        QTest::mousePress(window(), Qt::LeftButton, {}, left);
        QTest::mouseMove(window(), right);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, right);
        QTRY_COMPARE(box->selectedText(), QStringLiteral("501"));
    }

    // A key the screen reader consumed is never delivered: the click goes on soon all the same.
    void aConsumedKeyHoldsTheClickBackBriefly() {
        bridge_.consume = true;
        click(main_parameter_box());
        type(QStringLiteral("5"));
        QElapsedTimer clock;
        clock.start();
        click(button(velkaro::ui::names::query_button));
        QTRY_VERIFY(!result_box()->text().isEmpty());
        QCOMPARE_LT(clock.elapsed(), 1000);
    }

    // 查询, clicked while a key is in flight, runs a nested event loop, as QMenu::exec (a
    // button's menu, on the press) or QDialog::exec (on the click) does; the pointer moves on
    // after the click. A click inside that loop reaches the loop's own button within the limit, not
    // once the loop ends (here after 3 s at the latest).
    void aClickInsideANestedLoopIsNotHeldUntilTheLoopEnds_data() {
        QTest::addColumn<bool>("menu");
        QTest::newRow("menu opened on the press") << true;
        QTest::newRow("dialog opened on the click") << false;
    }
    void aClickInsideANestedLoopIsNotHeldUntilTheLoopEnds() {
        QFETCH(bool, menu);
        QPushButton* query = button(velkaro::ui::names::query_button);
        auto* popup = new QMenu(main_window());
        QAction* item = popup->addAction(QStringLiteral("一"));
        auto* dialog = new QDialog(main_window());
        auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
        QWidget* loop_window = menu ? static_cast<QWidget*>(popup) : dialog;

        QElapsedTimer clock;
        qint64 reached_after = -1;
        bool loop_ended = false;
        const auto inside_the_loop = [&, loop_window] {
            QTimer::singleShot(3s, loop_window, &QWidget::close);
            QTimer::singleShot(50ms, loop_window, [&, loop_window] {
                clock.start();
                const QPoint at = menu ? popup->actionGeometry(item).center()
                                       : ok->mapTo(dialog, ok->rect().center());
                QTest::mouseClick(loop_window->windowHandle(), Qt::LeftButton, {}, at);
            });
        };
        connect(item, &QAction::triggered, [&] { reached_after = clock.elapsed(); });
        connect(ok, &QPushButton::clicked, dialog, [&] {
            reached_after = clock.elapsed();
            dialog->accept();
        });
        if (menu) {
            query->setMenu(popup);
            connect(popup, &QMenu::aboutToShow, inside_the_loop);
            connect(popup, &QMenu::aboutToHide, [&] { loop_ended = true; });
        } else {
            connect(query, &QPushButton::clicked, dialog, [&] {
                inside_the_loop();
                dialog->exec();
                loop_ended = true;
            });
        }

        click(main_parameter_box());
        type(QStringLiteral("5"));
        click(query);
        QTest::mouseMove(window(), centre_of(query) + QPoint(3, 2));
        QTRY_VERIFY(loop_ended);
        QCOMPARE_GE(reached_after, 0);
        QCOMPARE_LT(reached_after, limit);
    }

    // The pointer comes over 查询 and goes while a key is in flight: the button hears of it in
    // that order, and is not left as if the pointer were still over it.
    void enterMoveLeavePressAndReleaseKeepTheirOrder_data() {
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QStringList>("events");
        const QString enter = QStringLiteral("Enter");
        const QString leave = QStringLiteral("Leave");
        QTest::newRow("over and away") << false << QStringList{enter, leave};
        QTest::newRow("over, a click, away")
            << true
            << QStringList{enter, QStringLiteral("MouseButtonPress"),
                           QStringLiteral("MouseButtonRelease"), leave};
    }
    void enterMoveLeavePressAndReleaseKeepTheirOrder() {
        QFETCH(bool, clicked);
        QFETCH(QStringList, events);
        QPushButton* query = button(velkaro::ui::names::query_button);
        const QPoint over = main_window()->mapToGlobal(centre_of(query));
        const QPoint away = main_window()->frameGeometry().topRight() + QPoint(40, 0);
        QCursor::setPos(away);
        QCoreApplication::processEvents();
        Seen seen;
        query->installEventFilter(&seen);

        bridge_.delay = 100ms;
        type(QStringLiteral("5"));
        QCursor::setPos(over);
        QCoreApplication::processEvents();
        QCursor::setPos(over + QPoint(2, 1));
        QCoreApplication::processEvents();
        if (clicked) {
            click(query);
        }
        QCursor::setPos(away);
        QCoreApplication::processEvents();
        QTRY_COMPARE(seen.events, events);
        QTest::qWait(2 * limit);
        QCOMPARE(seen.events, events);
        QVERIFY(!query->underMouse());
    }

    // The copy of a key comes after the mend gave up on it, while a newer key is in flight: it
    // is not taken for the newer one, and the click after that one still waits for it.
    void aLateKeyIsNotTakenForANewerOne() {
        main_parameter_box()->clear();
        grade_box()->setEditText(QString());
        click(main_parameter_box());
        bridge_.delay = std::chrono::milliseconds(limit + 150);
        type(QStringLiteral("5"));
        QTest::qWait(limit + 50);
        bridge_.delay = 150ms;
        type(QStringLiteral("0"));
        click(grade_box());
        QTRY_VERIFY(grade_box()->hasFocus());
        QCOMPARE(main_parameter_box()->text(), QStringLiteral("50"));
        QCOMPARE(grade_box()->currentText(), QString());
    }

    // A key the screen reader consumes, held down so that it repeats: a click meanwhile is
    // held no longer than the limit (twice it, on a busy machine), not as long as the key.
    void aRepeatingConsumedKeyHoldsNothingPastTheLimit() {
        bridge_.consume = true;
        QTimer repeat;
        connect(&repeat, &QTimer::timeout, [this] { QTest::keyPress(window(), Qt::Key_Down); });
        repeat.start(30ms);
        QTest::qWait(100);
        QElapsedTimer clock;
        qint64 held_for = -1;
        connect(result_box(), &QLineEdit::textChanged, &repeat,
                [&] { held_for = clock.elapsed(); });
        clock.start();
        click(button(velkaro::ui::names::query_button));
        QTRY_VERIFY(held_for >= 0 || clock.elapsed() > 2000);
        repeat.stop();
        QCOMPARE_GE(held_for, 0);
        QCOMPARE_LT(held_for, 2 * limit);
    }

    // Nobody listening: nothing is held, the click is handled as it comes.
    void withoutAnAssistiveTechnologyNothingWaits() {
        listening = false;
        click(main_parameter_box());
        type(QStringLiteral("5"));
        click(button(velkaro::ui::names::query_button));
        QCOMPARE(result_box()->text(), QStringLiteral("0.012"));
    }
};
VELKARO_QTRY_END

}  // namespace

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    PointerAfterKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pointer_after_keys_test.moc"
