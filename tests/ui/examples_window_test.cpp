// SPDX-License-Identifier: MIT
#include "windows/examples_window.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include "main_window_fixture.h"
#include "resources/control_names.h"
#include "resources/examples_table.h"
#include "startup/application.h"
#include "ui_driver.h"
#include "widgets/picture_box.h"
#include "windows/examples_fit.h"
#include "windows/main_window.h"

using velkaro::testing_support::click_ends_event_loop;
using velkaro::testing_support::double_click;
using velkaro::testing_support::live_windows;
using velkaro::testing_support::MainWindowFixture;
using velkaro::testing_support::named;
using velkaro::ui::ExamplesWindow;
using velkaro::ui::PictureBox;
namespace names = velkaro::ui::names;

VELKARO_QTRY_BEGIN
class ExamplesWindowTest : public MainWindowFixture {
    Q_OBJECT

  public:
    ExamplesWindowTest() : MainWindowFixture(Shown::exposed) {}

  private Q_SLOTS:
    void initTestCase() { velkaro::ui::set_up_application(); }

    void cleanup() {
        close_main_window();
        // The main window takes an open examples window with it.
        QCOMPARE(examplesWindows().size(), 0);
    }

    void opensOneCenteredWindowWithItsPicture() {
        QVERIFY(examplesWindows().isEmpty());
        ExamplesWindow* window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Velkaro"));
        const bool full = fitsAtFullSize(*window);
        if (full) {
            QCOMPARE(window->size(), QSize(504, 536));
        }
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window->parentWidget() == nullptr);
        QVERIFY(isCentered(*window));

        const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 1);
        auto* picture = qobject_cast<PictureBox*>(children.front());
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->objectName(), QString::fromUtf8(names::picture_box));
        QCOMPARE(picture->geometry(), QRect(QPoint(0, 0), window->size() + QSize(9, 9)));
        if (full) {
            QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(503, 536));
        }
        QCOMPARE(picture->contentsRect().topLeft(), QPoint(2, 2));
    }

    // Run on screens where the window fits and where it does not (at 150 %
    // on 1366 x 768, at 200 % on 1280 x 1024): it is on the screen whole,
    // as designed or just fitting, and its picture keeps its shape and
    // fills the box's inside.
    void fitsTheScreenItOpensOn() {
        ExamplesWindow* window = open();
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->width())
                                .arg(window->height())
                                .arg(available.width())
                                .arg(available.height())));
        const QPixmap pixmap = named<PictureBox>(*window, names::picture_box)->pixmap();
        const qreal ratio = window->devicePixelRatio();
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        if (fitsAtFullSize(*window)) {
            QCOMPARE(window->size(), QSize(504, 536));
            QCOMPARE(pixmap.size(), (QSizeF(503, 536) * ratio).toSize());
            return;
        }
        const QSize frame = window->frameGeometry().size();
        QVERIFY(frame.width() == available.width() || frame.height() == available.height());
        // One scale for both sides, up to the rounding to whole pixels.
        const qreal across = pixmap.width() / (503 * ratio);
        const qreal down = pixmap.height() / (536 * ratio);
        QVERIFY2(std::abs(across - down) * 536 * ratio <= 1.0,
                 qPrintable(QStringLiteral("%1 x %2").arg(pixmap.width()).arg(pixmap.height())));
        // The table in view, the client area inside the 2-pixel border,
        // shows at that scale, short of a pixel at most.
        QVERIFY(std::abs(502 * across - (window->width() - 2)) <= 1.0);
        QVERIFY(std::abs(534 * down - (window->height() - 2)) <= 1.0);
    }

    // Needs a second screen large enough for the full size beside the first.
    void movingToAScreenWhereItFitsRestoresTheFullSize() {
        if (QGuiApplication::screens().size() < 2) {
            QSKIP("one screen only");
        }
        ExamplesWindow* window = open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QScreen* first = window->screen();
        const QSize opened = window->size();
        const qreal ratio = window->devicePixelRatio();
        auto* picture = named<PictureBox>(*window, names::picture_box);
        QScreen* other = QGuiApplication::screens().at(0);
        if (other == first) {
            other = QGuiApplication::screens().at(1);
        }
        window->windowHandle()->setScreen(other);
        QTRY_COMPARE(window->size(), QSize(504, 536));
        QCOMPARE(window->maximumSize(), QSize(504, 536));
        QCOMPARE(picture->pixmap().size(), (QSizeF(503, 536) * ratio).toSize());
        QCOMPARE(picture->geometry(), QRect(0, 0, 513, 545));
        window->windowHandle()->setScreen(first);
        QTRY_COMPARE(window->size(), opened);
        QCOMPARE(window->maximumSize(), opened);
    }

    // Logical pixels inside the frame of a screen's available area.
    void fitKeepsTheTablesShape_data() {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("client");
        QTest::newRow("fits exactly") << QSize(504, 536) << QSize(504, 536);
        QTest::newRow("larger") << QSize(2048, 1536) << QSize(504, 536);
        QTest::newRow("150 % on 1366 x 768") << QSize(911, 512) << QSize(481, 512);
        QTest::newRow("150 % on 1280 x 720") << QSize(853, 480) << QSize(451, 480);
        QTest::newRow("200 % on 1280 x 1024") << QSize(640, 512) << QSize(481, 512);
        QTest::newRow("a pixel short") << QSize(504, 535) << QSize(503, 535);
        QTest::newRow("narrow") << QSize(400, 900) << QSize(400, 425);
        QTest::newRow("tiny") << QSize(10, 10) << QSize(102, 108);
        QTest::newRow("negative") << QSize(-5, -40) << QSize(102, 108);
    }
    void fitKeepsTheTablesShape() {
        QFETCH(QSize, room);
        QFETCH(QSize, client);
        const velkaro::ui::ExamplesFit fit = velkaro::ui::fit_examples_window(room);
        QCOMPARE(fit.client_size, client);
        // The picture's scale leaves none of the table out of view.
        QVERIFY(502 * fit.picture_scale <= client.width() - 2 + 1e-9);
        QVERIFY(534 * fit.picture_scale <= client.height() - 2 + 1e-9);
        QVERIFY(fit.picture_scale > (client.height() - 3) / 534.0 ||
                fit.picture_scale > (client.width() - 3) / 502.0);
    }

    // A screen reader reads the table: its title and, grade by grade, the
    // rows the picture is drawn from.
    void pictureIsDescribedForScreenReaders() {
        QFile source(QStringLiteral(VELKARO_ASSETS_DIR "/examples_table.tsv"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(source.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 11);

        const PictureBox* picture = named<PictureBox>(*open(), names::picture_box);
        QCOMPARE(picture->accessibleName(), QStringLiteral("应用举例"));
        const QStringList described = picture->accessibleDescription().split(u'\n');
        QCOMPARE(described.size(), lines.size() - 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(u'\t');
            QCOMPARE(described[i - 1], cells[0] + QStringLiteral(" 级：") + cells[1]);
        }
        QVERIFY(described.front().startsWith(QStringLiteral("1、2 级：精密量具")));
        QVERIFY(described.back().startsWith(QStringLiteral("11、12 级：易变形的薄板")));
    }

    void tableReaderTakesAnyLineEnd_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("line feeds") << QByteArray("a\tb\n1\tx\n2\ty\n") << 2;
        QTest::newRow("CR LF, no last line end") << QByteArray("a\tb\r\n1\tx\r\n2\ty") << 2;
        QTest::newRow("lines without a tab") << QByteArray("a\tb\n\nnothing\n1\tx\n") << 1;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("ill-formed UTF-8") << QByteArray("a\tb\n\xff\t\xfe\n") << 1;
    }
    void tableReaderTakesAnyLineEnd() {
        QFETCH(QByteArray, text);
        QFETCH(int, rows);
        const velkaro::ui::ExamplesTable table = velkaro::ui::read_examples_table(text);
        QCOMPARE(table.rows.size(), rows);
        if (rows > 0) {
            QCOMPARE(table.examples_title, QStringLiteral("b"));
            QCOMPARE(table.rows.front().examples.size(), 1);
        }
    }

    // A screen reader reads the picture as the window opens: it has the focus
    // and says it can take it. A single click leaves everything as it was.
    void pictureHasTheFocusAsTheWindowOpens() {
        ExamplesWindow* window = open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* picture = named<PictureBox>(*window, names::picture_box);
        QCOMPARE(QApplication::focusWidget(), picture);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(accessible != nullptr);
        QVERIFY(accessible->state().focusable);
        QVERIFY(accessible->state().focused);
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), picture);
        QTest::keyClick(picture, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), picture);
    }

    void secondOpenRaisesTheSameWindow() {
        ExamplesWindow* first = open();
        first->move(10, 10);
        ExamplesWindow* second = open();
        QCOMPARE(second, first);
        QCOMPARE(examplesWindows().size(), 1);
        QCOMPARE(second->pos(), QPoint(10, 10));
    }

    void doubleClickClosesAndTheNextOpenLoadsItCenteredAgain() {
        QPointer<ExamplesWindow> window = open();
        auto* picture = named<PictureBox>(*window, names::picture_box);
        QTest::mouseClick(picture, Qt::LeftButton);
        QVERIFY(window->isVisible());

        window->move(10, 10);
        double_click(picture);
        QTRY_VERIFY(window.isNull());

        ExamplesWindow* again = open();
        QVERIFY(isCentered(*again));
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
        QPushButton* examples_button = button(names::examples_button);
        QPoint spot = examples_button->mapToGlobal(examples_button->rect().center());
        QWindow* first = main_window()->windowHandle();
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
        QTimer::singleShot(0, this, [this] { main_window()->close(); });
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
        QVERIFY(click_ends_event_loop(button(names::exit_button)));
        QVERIFY(window.isNull() || !window->isVisible());
        QVERIFY(!main_window()->isVisible());
    }

    // On HiDPI screens also at the sizes that draw the others at 2x.
    void bothWindowsCarryTheProgramIcon() {
        QList<QSize> sizes = {{16, 16}, {32, 32}, {48, 48}};
        if (qApp->devicePixelRatio() > 1.0) {
            sizes += {{64, 64}, {128, 128}};
        }
        ExamplesWindow* window = open();
        for (const QWidget* w :
             {static_cast<QWidget*>(main_window()), static_cast<QWidget*>(window)}) {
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
        if (!fitsAtFullSize(*window)) {
            QSKIP("made smaller on this screen: see fitsTheScreenItOpensOn");
        }
        const qreal ratio = window->devicePixelRatio();
        auto* picture = named<PictureBox>(*window, names::picture_box);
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
        QTest::mouseClick(button(names::examples_button), Qt::LeftButton);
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

    // Whether the designed size and the frame fit the window's screen.
    static bool fitsAtFullSize(const QWidget& window) {
        const QSize frame = window.frameGeometry().size() - window.size();
        const QSize available = window.screen()->availableGeometry().size();
        return QSize(504, 536).width() + frame.width() <= available.width() &&
               QSize(504, 536).height() + frame.height() <= available.height();
    }

    // Centred up to the window frame, which is not known before the first show.
    static bool isCentered(const QWidget& window) {
        const QPoint offset =
            window.geometry().center() - window.screen()->availableGeometry().center();
        const QSize frame = window.frameGeometry().size() - window.size();
        return std::abs(offset.x()) <= frame.width() + 1 &&
               std::abs(offset.y()) <= frame.height() + 1;
    }
};
VELKARO_QTRY_END

QTEST_MAIN(ExamplesWindowTest)
#include "examples_window_test.moc"
