// SPDX-License-Identifier: MIT
// Keys and the clicks after them in order while an assistive technology listens, with a stand-in
// for Qt's AT-SPI bridge: an application event filter that takes each key the window system
// delivers to a window and posts a copy to the window later, as the bridge does once the
// accessibility registry has answered (or drops it, as for a key the screen reader consumed).
// Keys and clicks go through the window, as the window system delivers them.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>

#include "main_window_fixture.h"
#include "qt_workarounds/pointer_after_keys.h"

namespace {

using namespace std::chrono_literals;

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
