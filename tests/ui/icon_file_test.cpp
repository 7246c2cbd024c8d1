// SPDX-License-Identifier: MIT
// The Windows icon file holds the program icon at every size Windows shows:
// the classic 16-colour and 2-colour images, and 20 to 256 pixels in 32
// bits, each the same picture as the icon PNGs.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QTest>
#include <QtEndian>

namespace {

const QString kAssets = QStringLiteral(VELKARO_ASSETS_DIR);

// The opaque pixels' colours and where the image is transparent, in one
// format, so that images of different depths compare.
QImage normalized(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(out.pixel(x, y)) == 0) {
                out.setPixel(x, y, 0);
            }
        }
    }
    return out;
}

}  // namespace

class IconFileTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void holdsEverySizeAsTheIconPngs() {
        QFile file(kAssets + QStringLiteral("/velkaro.ico"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ico = file.readAll();
        const auto u16 = [&ico](qsizetype at) {
            return qFromLittleEndian<quint16>(ico.constData() + at);
        };
        // Each image's size and bits per pixel, as the icon directory lists them.
        const QList<std::pair<int, int>> expected = {
            {32, 4}, {32, 1}, {16, 4}, {20, 32}, {24, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
        QCOMPARE(u16(4), quint16(expected.size()));
        QImageReader reader(&file, "ico");
        file.seek(0);
        QCOMPARE(reader.imageCount(), expected.size());
        for (int i = 0; i < reader.imageCount(); ++i) {
            const auto [size, bits] = expected[i];
            QCOMPARE(u16(6 + 16 * i + 6), quint16(bits));
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.size(), QSize(size, size));
            if (bits != 1) {  // the 2-colour image is black and white by design
                const QImage png(kAssets + QStringLiteral("/icons/velkaro-%1.png").arg(size));
                QCOMPARE(normalized(image), normalized(png));
            }
        }
    }
};

QTEST_MAIN(IconFileTest)
#include "icon_file_test.moc"
