// SPDX-License-Identifier: MIT
#include "windows/placement.h"

#include <QTest>

using velkaro::ui::centered_position;

// Checks the arithmetic of centered_position(): half of the free space on each axis, added to the
// corner of the available area, and never less than that corner. It works on plain rectangles, so
// screens of any size or place can be tried without an application object.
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
};

QTEST_APPLESS_MAIN(PlacementTest)
#include "placement_test.moc"
