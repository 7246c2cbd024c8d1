// SPDX-License-Identifier: MIT
#include "windows/placement.h"

#include <QTest>

#include "windows/examples_fit.h"

using velkaro::ui::centered_position;

class PlacementTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The examples window's frame is 504 x 536 plus its borders and title
    // bar; the main window's 174 x 111.
    void centeredOrKeptOnScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("expected");
        // clang-format off
        QTest::newRow("fits: centred") << QRect(0, 0, 1024, 768) << QSize(504, 536) << QPoint(260, 116);
        // Down the screen, 736 - 111 leaves 625; half of it, rounded down to 312, plus the panel's
        // 32 gives 344.
        QTest::newRow("fits below a top panel: centred in the rest") << QRect(0, 32, 1024, 736) << QSize(174, 111) << QPoint(425, 344);
        QTest::newRow("640 x 480: too tall, top edge on screen") << QRect(0, 0, 640, 480) << QSize(504, 536) << QPoint(68, 0);
        QTest::newRow("1280 x 1024 at twice the scale, with a title bar") << QRect(0, 0, 640, 512) << QSize(506, 562) << QPoint(67, 0);
        QTest::newRow("larger both ways: top-left corner on screen") << QRect(0, 0, 400, 300) << QSize(504, 536) << QPoint(0, 0);
        QTest::newRow("second screen with a panel: centred on it") << QRect(1920, 27, 1280, 997) << QSize(504, 560) << QPoint(2308, 245);
        // Across, -800 + (800 - 504) / 2 = -652; down, 100 + (500 - 560) / 2 would be 70, above
        // the area, so 100 is kept.
        QTest::newRow("small screen beside a large one: kept on the small one") << QRect(-800, 100, 800, 500) << QSize(504, 560) << QPoint(-652, 100);
        // clang-format on
    }
    void centeredOrKeptOnScreen() {
        QFETCH(QRect, available);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(centered_position(available, frame), expected);
    }

    // Screens in logical pixels as Qt reports them. Where the compositor tells neither panels
    // nor frame (native Wayland), the examples window still fits the screen less the panels and
    // title bar the desktop draws, its picture scaled down.
    void roomForTheExamplesWindow_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("told");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("client");
        // clang-format off
        QTest::newRow("X11: panel and frame as told") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 741) << QSize(2, 30) << true << 1.0 << QSize(1364, 711) << QSize(504, 536);
        QTest::newRow("X11 at 150 % on 1366 x 768, no panel") << QRect(0, 0, 911, 512) << QRect(0, 0, 911, 512) << QSize(0, 0) << true << 1.5 << QSize(910, 512) << QSize(481, 512);
        QTest::newRow("KWin 1366 x 768 at 150 %") << QRect(0, 0, 911, 512) << QRect(0, 0, 911, 512) << QSize(0, 0) << false << 1.0 << QSize(903, 424) << QSize(398, 424);
        QTest::newRow("KWin 1366 x 768 at 175 %") << QRect(0, 0, 781, 439) << QRect(0, 0, 781, 439) << QSize(0, 0) << false << 1.0 << QSize(773, 351) << QSize(330, 351);
        QTest::newRow("KWin 1366 x 768 at 200 %") << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384) << QSize(0, 0) << false << 1.0 << QSize(675, 296) << QSize(278, 296);
        QTest::newRow("KWin 1920 x 1080 at 200 %") << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540) << QSize(0, 0) << false << 1.0 << QSize(952, 452) << QSize(425, 452);
        QTest::newRow("GNOME 1920 x 1080 at 200 %, Qt's decoration") << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540) << QSize(6, 33) << false << 1.0 << QSize(954, 455) << QSize(427, 455);
        QTest::newRow("Wayland at 100 %: full size") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080) << QSize(0, 0) << false << 1.0 << QSize(1912, 992) << QSize(504, 536);
        QTest::newRow("Wayland that tells the panels, second screen") << QRect(1920, 0, 1280, 720) << QRect(1920, 32, 1280, 688) << QSize(0, 0) << false << 1.0 << QSize(1272, 652) << QSize(504, 536);
        // clang-format on
    }
    void roomForTheExamplesWindow() {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QSize, frame);
        QFETCH(bool, told);
        QFETCH(qreal, ratio);
        QFETCH(QSize, room);
        QFETCH(QSize, client);
        QCOMPARE(velkaro::ui::room_inside(screen, available, frame, told, ratio), room);
        const velkaro::ui::ExamplesFit fit = velkaro::ui::fit_examples_window(room);
        QCOMPARE(fit.client_size, client);
        QVERIFY(fit.client_size.height() + screen.height() - room.height() <= screen.height());
    }

    // On X at a fractional ratio Qt rounds the screen, the frame and the window's size each
    // between device and logical pixels. The examples window's frame, title bar included, still
    // ends inside the screen's device pixels; where it is made smaller to fit, with no more than
    // 3 device pixels to spare.
    void examplesFrameInsideTheDevicePixels_data() {
        QTest::addColumn<QSize>("screen");  // device pixels, no panel
        QTest::addColumn<QSize>("frame");   // device pixels the window manager adds
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("client_height");  // device pixels, where known
        // clang-format off
        QTest::newRow("KWin at 150 % on 1366 x 768: 712.5 rounded up to 713 before") << QSize(1366, 768) << QSize(4, 56) << 1.5 << 711;
        QTest::newRow("1366 x 768 at 125 %: full size") << QSize(1366, 768) << QSize(4, 56) << 1.25 << -1;
        QTest::newRow("1366 x 768 at 175 %, a frame of odd pixels") << QSize(1366, 768) << QSize(5, 63) << 1.75 << -1;
        QTest::newRow("1280 x 800 at 150 %, a frame of odd pixels") << QSize(1280, 800) << QSize(3, 55) << 1.5 << -1;
        QTest::newRow("1280 x 720 at 175 %") << QSize(1280, 720) << QSize(4, 64) << 1.75 << -1;
        QTest::newRow("1024 x 600 at 125 %") << QSize(1024, 600) << QSize(3, 37) << 1.25 << -1;
        QTest::newRow("1366 x 768 at 200 %: exact") << QSize(1366, 768) << QSize(4, 74) << 2.0 << 694;
        QTest::newRow("640 x 480 at 100 %: exact") << QSize(640, 480) << QSize(2, 30) << 1.0 << 450;
        // clang-format on
    }
    void examplesFrameInsideTheDevicePixels() {
        QFETCH(QSize, screen);
        QFETCH(QSize, frame);
        QFETCH(qreal, ratio);
        QFETCH(int, client_height);
        // As Qt has them: logical pixels rounded from device ones, and a window's device size
        // rounded from its logical one.
        const QSize logical_screen(qRound(screen.width() / ratio), qRound(screen.height() / ratio));
        const QSize logical_frame(qRound(frame.width() / ratio), qRound(frame.height() / ratio));
        const QRect whole(QPoint(0, 0), logical_screen);
        const QSize room = velkaro::ui::room_inside(whole, whole, logical_frame, true, ratio);
        const velkaro::ui::ExamplesFit fit = velkaro::ui::fit_examples_window(room);
        const QSize client = fit.client_size * ratio;
        const QString device_size =
            QStringLiteral("%1 x %2").arg(client.width()).arg(client.height());
        QVERIFY2(client.width() + frame.width() <= screen.width(), qPrintable(device_size));
        QVERIFY2(client.height() + frame.height() <= screen.height(), qPrintable(device_size));
        QVERIFY2(
            fit.picture_scale == 1.0 || client.height() + frame.height() >= screen.height() - 3,
            qPrintable(device_size));
        if (client_height >= 0) {
            QCOMPARE(client.height(), client_height);
        }
    }
};

QTEST_APPLESS_MAIN(PlacementTest)
#include "placement_test.moc"
