// SPDX-License-Identifier: MIT
// The colour tests' measure against values that do not come from it: WCAG 2's own extremes and
// the ratios of well-known pairs (as WebAIM's and the W3C's checkers give them), and an image
// whose text and background are known.
#include <QPainter>
#include <QTest>

#include "colour_measure.h"

using velkaro::testing_support::contrast_ratio;
using velkaro::testing_support::measure_text;

class ColourMeasureTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void contrastRatioIsWcags_data() {
        QTest::addColumn<QRgb>("first");
        QTest::addColumn<QRgb>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << qRgb(0, 0, 0) << qRgb(255, 255, 255) << 21.0;
        QTest::newRow("white on black") << qRgb(255, 255, 255) << qRgb(0, 0, 0) << 21.0;
        QTest::newRow("a colour on itself") << qRgb(18, 96, 138) << qRgb(18, 96, 138) << 1.0;
        QTest::newRow("#767676 on white, AA's least grey")
            << qRgb(118, 118, 118) << qRgb(255, 255, 255) << 4.54;
        QTest::newRow("#777777 on white, just below AA")
            << qRgb(119, 119, 119) << qRgb(255, 255, 255) << 4.48;
        QTest::newRow("#595959 on white, AAA") << qRgb(89, 89, 89) << qRgb(255, 255, 255) << 7.0;
        QTest::newRow("red on white") << qRgb(255, 0, 0) << qRgb(255, 255, 255) << 4.0;
        QTest::newRow("blue on white") << qRgb(0, 0, 255) << qRgb(255, 255, 255) << 8.59;
        QTest::newRow("green on black") << qRgb(0, 255, 0) << qRgb(0, 0, 0) << 15.3;
    }
    void contrastRatioIsWcags() {
        QFETCH(QRgb, first);
        QFETCH(QRgb, second);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrast_ratio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(contrast_ratio(first, second))));
    }

    // Dark strokes on a light panel, with a few anti-aliased greys between them: the panel is
    // the background, the darkest stroke the text.
    void measureFindsTextAndBackground() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 225));
        QPainter painter(&image);
        painter.fillRect(5, 5, 10, 2, QColor(30, 30, 30));
        painter.fillRect(5, 7, 10, 1, QColor(120, 120, 110));
        painter.fillRect(20, 5, 2, 10, QColor(30, 30, 30));
        painter.end();
        const auto found = measure_text(image, image.rect());
        QCOMPARE(found.background, qRgb(255, 255, 225));
        QCOMPARE(found.text, qRgb(30, 30, 30));
        QCOMPARE(found.ratio, contrast_ratio(qRgb(30, 30, 30), qRgb(255, 255, 225)));
        // Outside the strokes there is no text: the panel alone, 1:1.
        QCOMPARE(measure_text(image, QRect(25, 0, 10, 20)).ratio, 1.0);
    }
};

QTEST_APPLESS_MAIN(ColourMeasureTest)
#include "colour_measure_test.moc"
