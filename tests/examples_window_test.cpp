// SPDX-License-Identifier: MIT
#include "ui/examples_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui_driver.h"

using velkaro::testing_support::click_ends_event_loop;
using velkaro::testing_support::double_click;
using velkaro::testing_support::live_windows;
using velkaro::testing_support::named;
using velkaro::ui::ExamplesWindow;
using velkaro::ui::PictureBox;

class ExamplesWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { velkaro::ui::set_up_application(); }

    void init() {
        main_ = std::make_unique<velkaro::ui::MainWindow>();
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    void cleanup() {
        main_.reset();
        // The main window takes an open examples window with it.
        QCOMPARE(examplesWindows().size(), 0);
    }

    void opensOneCentredWindowWithItsPicture() {
        QVERIFY(examplesWindows().isEmpty());
        ExamplesWindow* window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Velkaro"));
        QCOMPARE(window->size(), QSize(504, 536));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window->parentWidget() == nullptr);
        QVERIFY(isCentred(*window));

        const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 1);
        auto* picture = qobject_cast<PictureBox*>(children.front());
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->objectName(), QStringLiteral("Picture1"));
        QCOMPARE(picture->geometry(), QRect(0, 0, 513, 545));
        QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(503, 536));
        QCOMPARE(picture->contentsRect().topLeft(), QPoint(2, 2));
    }

    void secondOpenRaisesTheSameWindow() {
        ExamplesWindow* first = open();
        first->move(10, 10);
        ExamplesWindow* second = open();
        QCOMPARE(second, first);
        QCOMPARE(examplesWindows().size(), 1);
        QCOMPARE(second->pos(), QPoint(10, 10));
    }

    void doubleClickClosesAndTheNextOpenLoadsItCentredAgain() {
        QPointer<ExamplesWindow> window = open();
        auto* picture = named<PictureBox>(*window, "Picture1");
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(window->isVisible());

        window->move(10, 10);
        double_click(picture);
        QTRY_VERIFY(window.isNull());

        ExamplesWindow* again = open();
        QVERIFY(isCentred(*again));
    }

    // Two clicks at one spot, with the time between the presses a person
    // takes. On the button the first opens the window centred over it, so
    // the second lands on the picture: that pair must not close it.
    void pairOfClicksAtOneSpot_data() {
        QTest::addColumn<bool>("onPicture");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("leftOpen");
        for (const int gap : {50, 150, 300}) {
            QTest::addRow("on the button, %d ms apart", gap) << false << gap << true;
        }
        QTest::newRow("on the picture, 150 ms apart") << true << 150 << false;
    }
    void pairOfClicksAtOneSpot() {
        QFETCH(bool, onPicture);
        QFETCH(int, gap);
        QFETCH(bool, leftOpen);
        auto* button = named<QPushButton>(*main_, "Command应用举例");
        QPoint spot = button->mapToGlobal(button->rect().center());
        QWindow* first = main_->windowHandle();
        if (onPicture) {
            QPointer<ExamplesWindow> window = open();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            spot = window->mapToGlobal(window->rect().center());
            first = window->windowHandle();
        }
        PersonsClicks clicks;
        clicks.at(first, spot);
        QCOMPARE(examplesWindows().size(), 1);
        QPointer<ExamplesWindow> window = examplesWindows().front();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->geometry().contains(spot));
        clicks.at(window->windowHandle(), spot, gap);
        if (leftOpen) {
            QVERIFY(window != nullptr && window->isVisible());
        } else {
            QTRY_VERIFY(window.isNull());
        }
    }

    void titleBarCloseUnloadsIt() {
        QPointer<ExamplesWindow> window = open();
        window->close();
        QTRY_VERIFY(window.isNull());
    }

    // Runs the application's own event loop: it must outlive the main window
    // and end when the examples window, the last one, closes.
    void programEndsWhenItsLastWindowCloses() {
        QPointer<ExamplesWindow> window = open();
        bool openAfterMainClosed = false;
        QTimer::singleShot(0, this, [this] { main_->close(); });
        QTimer::singleShot(100, this, [&] {
            openAfterMainClosed = window != nullptr && window->isVisible();
            if (window != nullptr) {
                window->close();
            }
        });
        QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(openAfterMainClosed);
    }

    void exitClosesItWithEverythingElse() {
        QPointer<ExamplesWindow> window = open();
        QVERIFY(click_ends_event_loop(named<QPushButton>(*main_, "Command退出")));
        QVERIFY(window.isNull() || !window->isVisible());
        QVERIFY(!main_->isVisible());
    }

    // On HiDPI screens also at the sizes that draw the others at 2x.
    void bothWindowsCarryTheProgramIcon() {
        QList<QSize> sizes = {{16, 16}, {32, 32}, {48, 48}};
        if (qApp->devicePixelRatio() > 1.0) {
            sizes += {{64, 64}, {128, 128}};
        }
        ExamplesWindow* window = open();
        for (const QWidget* w :
             {static_cast<QWidget*>(main_.get()), static_cast<QWidget*>(window)}) {
            const QIcon icon = w->windowIcon();
            QCOMPARE(icon.availableSizes(), sizes);
        }
    }

    // Run at 100 %, 150 % and 200 % (QT_SCALE_FACTOR): the picture box
    // holds the picture for the screen's pixel ratio and shows it unscaled.
    // At 100 % and 200 % that is the picture drawn at that size, pixel for
    // pixel; in between, the 2x picture scaled down.
    void pictureIsDrawnUnscaledForThePixelRatio() {
        ExamplesWindow* window = open();
        const qreal ratio = window->devicePixelRatio();
        auto* picture = named<PictureBox>(*window, "Picture1");
        QCOMPARE(picture->pixmap().devicePixelRatio(), ratio);
        QCOMPARE(picture->pixmap().size(), (QSizeF(503, 536) * ratio).toSize());
        if (ratio != 1.0 && ratio != 2.0) {
            return;
        }
        const QImage drawn(ratio == 1.0 ? QStringLiteral(":/velkaro/examples.bmp")
                                        : QStringLiteral(VELKARO_ASSETS_DIR "/examples@2x.png"));
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint inner = picture->contentsRect().topLeft() * ratio;
        QCOMPARE(shown.copy(QRect(inner, drawn.size())),
                 drawn.convertToFormat(QImage::Format_RGB32));
    }

    // The picture is embedded as the bitmap file itself: 24-bit, uncompressed,
    // bottom-up, with the 54-byte header.
    void embeddedPictureIsAPlainBitmap() {
        QFile file(QStringLiteral(":/velkaro/examples.bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bmp = file.readAll();
        QCOMPARE(bmp.size(), 810'486);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        const auto u32 = [&bmp](int at) {
            return qFromLittleEndian<quint32>(bmp.constData() + at);
        };
        const auto i32 = [&bmp](int at) { return qFromLittleEndian<qint32>(bmp.constData() + at); };
        const auto u16 = [&bmp](int at) {
            return qFromLittleEndian<quint16>(bmp.constData() + at);
        };
        QCOMPARE(u32(2), 810'486U);  // file size
        QCOMPARE(u32(10), 54U);      // pixels follow the two headers
        QCOMPARE(u32(14), 40U);      // BITMAPINFOHEADER
        QCOMPARE(i32(18), 503);
        QCOMPARE(i32(22), 536);  // positive: bottom-up
        QCOMPARE(u16(28), quint16{24});
        QCOMPARE(u32(30), 0U);  // BI_RGB
    }

  private:
    // Clicks as the window system reports them, on a clock of real
    // milliseconds, so that Qt pairs presses into double-clicks as it would
    // for a person.
    class PersonsClicks {
      public:
        PersonsClicks() : start_(QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval) {
            clock_.start();
        }
        ~PersonsClicks() { QTest::lastMouseTimestamp = now() + QTest::mouseDoubleClickInterval; }
        PersonsClicks(const PersonsClicks&) = delete;
        PersonsClicks& operator=(const PersonsClicks&) = delete;

        // A click at the `global` point on `window`, its press `gap` ms
        // after the previous press.
        // after the previous press. The release is lost when the press has
        // closed the window.
        void at(QWindow* window, QPoint global, int gap = 0) {
            QTest::qWait(std::max(0, last_press_ + gap - now()));
            last_press_ = now();
            const QPointer<QWindow> target = window;
            const QPointF local = window->mapFromGlobal(QPointF(global));
            qt_handleMouseEvent(window, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, {}, last_press_);
            QTest::qWait(20);
            if (target != nullptr) {
                qt_handleMouseEvent(target, local, QPointF(global), {}, Qt::LeftButton,
                                    QEvent::MouseButtonRelease, {}, now());
            }
            QCoreApplication::processEvents();
        }

      private:
        int now() const { return start_ + static_cast<int>(clock_.elapsed()); }

        int start_;
        int last_press_ = 0;
        QElapsedTimer clock_;
    };

    ExamplesWindow* open() {
        QTest::mouseClick(named<QPushButton>(*main_, "Command应用举例"), Qt::LeftButton);
        const auto windows = examplesWindows();
        if (windows.size() != 1) {
            qFatal("expected one examples window, found %d", static_cast<int>(windows.size()));
        }
        ExamplesWindow* window = windows.front();
        if (!window->isVisible()) {
            qFatal("the examples window is not shown");
        }
        return window;
    }

    static QList<ExamplesWindow*> examplesWindows() { return live_windows<ExamplesWindow>(); }

    // Centred up to the window frame, which is not known before the first show.
    static bool isCentred(const QWidget& window) {
        const QPoint offset =
            window.geometry().center() - window.screen()->availableGeometry().center();
        const QSize frame = window.frameGeometry().size() - window.size();
        return std::abs(offset.x()) <= frame.width() + 1 &&
               std::abs(offset.y()) <= frame.height() + 1;
    }

    std::unique_ptr<velkaro::ui::MainWindow> main_;
};

QTEST_MAIN(ExamplesWindowTest)
#include "examples_window_test.moc"
