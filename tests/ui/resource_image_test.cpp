// SPDX-License-Identifier: MIT
// The embedded pictures and icons are the committed assets pixel for
// pixel, drawn the same, read without any image-format plugin; files of
// any other shape give a null image.
#include "resources/resource_image.h"

#include <QLoggingCategory>
#include <QPixmap>
#include <QStringList>
#include <QTest>

#include "startup/application.h"
#include "windows/examples_window.h"
#include "windows/main_window.h"

using velkaro::ui::image_from_pixels;
using velkaro::ui::resource_image;

namespace {

// Holds resource_image() against the files in the assets folder, as Qt's own readers load them,
// and image_from_pixels() against small files built in memory. pam() and bitmap() make well-formed
// files of a few pixels, and the rows for bad files each spoil one thing in them. A message
// handler that collects Qt's plugin log shows whether opening the windows made Qt look for
// image-format plugins.
const QString kAssets = QStringLiteral(VELKARO_ASSETS_DIR);

// Global because a Qt message handler is a plain function and cannot carry data of its own.
QStringList plugin_messages;

// Messages of other categories are dropped while this handler is installed.
void keep_plugin_messages(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArrayView(context.category).startsWith("qt.core.plugin")) {
        plugin_messages.append(text);
    }
}

// Nothing checks that the pixels match the sizes given, so that callers can build headers that
// lie. The pixels are added after the conversion to Latin-1, so their bytes stay as they are.
QByteArray pam(int width, int height, int depth, const QByteArray& pixels) {
    return QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL 255\nTUPLTYPE X\nENDHDR\n")
               .arg(width)
               .arg(height)
               .arg(depth)
               .toLatin1() +
           pixels;
}

// A bottom-up 24-bit bitmap of 1 x 2 pixels: each row padded to four bytes.
QByteArray bitmap() {
    // clang-format off
    const QByteArray file = QByteArray::fromHex(
        "424d" "3e000000" "00000000" "36000000"  // 62 bytes, the pixels at 54
        "28000000" "01000000" "02000000" "0100" "1800" "00000000"  // 1 x 2, 24-bit, BI_RGB
        "08000000" "00000000" "00000000" "00000000" "00000000");
    // clang-format on
    return file + QByteArray::fromHex(
                      "030201"
                      "00"
                      "060504"
                      "00");
}

}  // namespace

// Qt Test runs these functions in the order they stand. The plugin check has to stay first: later
// functions load picture files through QImage, which makes Qt look for its image-format plugins,
// and a search already done would not be logged again.
class ResourceImageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Opening the windows and reading every embedded image looks for no
    // image-format plugin (the factory loader logs each folder it reads).
    void noImagePluginIsLookedFor() {
        // The factory loader's debug messages are off by default; without this rule there would be
        // nothing to collect.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader=true"));
        const QtMessageHandler previous = qInstallMessageHandler(keep_plugin_messages);
        velkaro::ui::set_up_application();
        {
            // The block destroys both windows while the handler is still installed, so a plugin
            // search on closing is caught too.
            velkaro::ui::MainWindow main;
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            velkaro::ui::ExamplesWindow examples;
            examples.show();
            QVERIFY(QTest::qWaitForWindowExposed(&examples));
        }
        QVERIFY(!resource_image(QStringLiteral(":/velkaro/examples@2x.pam")).isNull());
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
        // With an empty log the next check would pass without proving anything.
        QVERIFY2(!plugin_messages.isEmpty(), "the factory loader logged nothing at all");
        QVERIFY2(plugin_messages.filter(QStringLiteral("imageformats")).isEmpty(),
                 qPrintable(plugin_messages.join(u'\n')));
    }

    void embeddedImagesAreTheCommittedAssets_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("asset");
        QTest::newRow("examples") << ":/velkaro/examples.bmp"
                                  << "examples.bmp";
        QTest::newRow("examples@2x") << ":/velkaro/examples@2x.pam"
                                     << "examples@2x.png";
        // The embedded icons are PAM files, the committed ones PNG: size 16 compares
        // velkaro-16.pam with icons/velkaro-16.png.
        for (const int size : {16, 32, 48, 64, 128}) {
            QTest::addRow("icon %d", size)
                << QStringLiteral(":/velkaro/icons/velkaro-%1.pam").arg(size)
                << QStringLiteral("icons/velkaro-%1.png").arg(size);
        }
    }
    void embeddedImagesAreTheCommittedAssets() {
        QFETCH(QString, resource);
        QFETCH(QString, asset);
        const QImage embedded = resource_image(resource);
        QImage committed(kAssets + u'/' + asset);
        // Two null images would agree in the comparisons below, so the committed one must be known
        // to have loaded.
        QVERIFY(!committed.isNull());
        // Read from a file named @2x, it says 2: the window sets the ratio itself.
        committed.setDevicePixelRatio(1.0);
        QCOMPARE(embedded.size(), committed.size());
        // Checked before the conversion below, which gives an image without alpha full opacity and
        // so would hide the difference.
        QCOMPARE(embedded.hasAlphaChannel(), committed.hasAlphaChannel());
        QCOMPARE(embedded.convertToFormat(QImage::Format_ARGB32),
                 committed.convertToFormat(QImage::Format_ARGB32));
        // As the windows and the window system get them.
        QCOMPARE(QPixmap::fromImage(embedded).toImage(), QPixmap::fromImage(committed).toImage());
    }

    // Rows in order and colours in place, wherever the pixels start.
    void pixelsAreReadInPlace() {
        // The first stored row, 03 02 01, is blue, green, red of the bottom line, so it must come
        // out as red 1, green 2, blue 3 at y = 1.
        const QImage from_bitmap = image_from_pixels(bitmap());
        QCOMPARE(from_bitmap.size(), QSize(1, 2));
        QCOMPARE(from_bitmap.pixel(0, 0), qRgb(4, 5, 6));  // the last row, blue first
        QCOMPARE(from_bitmap.pixel(0, 1), qRgb(1, 2, 3));
        // The second pixel starts at byte 3, straight after the first, and the row's 6 bytes have
        // no padding to four.
        const QImage rgb = image_from_pixels(pam(2, 1, 3, QByteArray::fromHex("010203040506")));
        QCOMPARE(rgb.pixel(1, 0), qRgb(4, 5, 6));
        // The blanks are cut off again by sliced(), so the file begins 0 to 3 bytes into its
        // buffer and the pixels fall on each alignment to four bytes. The view does not own the
        // bytes; file must live as long as it is read.
        for (const int shift : {0, 1, 2, 3}) {
            const QByteArray file = QByteArray(shift, ' ') + pam(1, 2, 4,
                                                                 QByteArray::fromHex("01020380"
                                                                                     "040506ff"));
            const QImage rgba = image_from_pixels(QByteArrayView(file).sliced(shift));
            // Exact colours at half opacity also rule out premultiplied storage: 1 x 128 / 255 is
            // about 0.5 and could not be turned back into 1.
            QCOMPARE(rgba.pixel(0, 0), qRgba(1, 2, 3, 0x80));
            QCOMPARE(rgba.pixel(0, 1), qRgba(4, 5, 6, 0xff));
        }
    }

    void otherFilesGiveANullImage_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray two_pixels = QByteArray::fromHex("010203040506");
        QByteArray wide_bitmap = bitmap();
        // Byte 18 is the low byte of the width. Two pixels take 6 bytes, padded to 8, so two rows
        // need 16 bytes where the file has 8.
        wide_bitmap[18] = 2;  // the rows no longer fit
        QByteArray deep_bitmap = bitmap();
        // Byte 28 is the low byte of the bits per pixel, 24 before this.
        deep_bitmap[28] = 32;
        // clang-format off
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("PNG") << QByteArray::fromHex("89504e470d0a1a0a");
        // The byte cut off is only padding, yet the last row must have it too.
        QTest::newRow("bitmap cut short") << bitmap().chopped(1);
        QTest::newRow("bitmap header only") << bitmap().left(54);
        QTest::newRow("bitmap rows too wide") << wide_bitmap;
        QTest::newRow("32-bit bitmap") << deep_bitmap;
        QTest::newRow("PAM cut short") << pam(2, 1, 3, two_pixels).chopped(1);
        QTest::newRow("PAM of 16-bit samples") << pam(2, 1, 3, two_pixels).replace("MAXVAL 255", "MAXVAL 65535");
        // 6 x 1 x 1 matches the six bytes there are, so only the depth can be the reason to refuse
        // it.
        QTest::newRow("PAM of grey") << pam(6, 1, 1, two_pixels);
        QTest::newRow("PAM no width") << pam(0, 1, 3, two_pixels);
        QTest::newRow("PAM negative height") << pam(2, -1, 3, two_pixels);
        // The size is 3 x 2^40 bytes. Worked out in 32 bits it would wrap to 0 and seem to fit in
        // the six bytes present.
        QTest::newRow("PAM huge") << pam(1 << 20, 1 << 20, 3, two_pixels);
        QTest::newRow("PAM no end of header") << pam(2, 1, 3, two_pixels).replace("ENDHDR", "ENDHDX");
        QTest::newRow("PAM number and junk") << pam(2, 1, 3, two_pixels).replace("WIDTH 2", "WIDTH 2x");
        QTest::newRow("PAM unknown field") << pam(2, 1, 3, two_pixels).replace("TUPLTYPE X", "COLOURS 3");
        // clang-format on
    }
    void otherFilesGiveANullImage() {
        QFETCH(QByteArray, file);
        QVERIFY(image_from_pixels(file).isNull());
    }

    void missingResourceGivesANullImage() {
        QVERIFY(resource_image(QStringLiteral(":/velkaro/no-such-picture.pam")).isNull());
    }
};

// The windows and the QPixmap comparisons need the QApplication that this makes.
QTEST_MAIN(ResourceImageTest)
#include "resource_image_test.moc"
