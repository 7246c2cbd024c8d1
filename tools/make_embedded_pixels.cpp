// SPDX-License-Identifier: MIT
// Writes the pixels of the committed PNG assets as the PAM files the program
// embeds (see app/resources/resource_image.h), decoded by Qt's own PNG reader:
//   examples@2x.pam              RGB
//   icons/velkaro-{16,...,128}.pam RGB_ALPHA
// Run after make_assets: make_embedded_pixels ASSETS_DIR. The build does not
// run this; its output is committed.
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "make_embedded_pixels: %s\n", qPrintable(message));
    std::exit(1);
}

void write_pam(const QString& png, const QString& pam) {
    const QImage decoded(png);
    if (decoded.isNull()) {
        fail(QStringLiteral("cannot read %1").arg(png));
    }
    const bool alpha = decoded.hasAlphaChannel();
    const QImage image =
        decoded.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const qsizetype row = qsizetype{image.width()} * (alpha ? 4 : 3);
    QByteArray bytes = QStringLiteral(
                           "P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL 255\n"
                           "TUPLTYPE %4\nENDHDR\n")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(alpha ? 4 : 3)
                           .arg(alpha ? QStringLiteral("RGB_ALPHA") : QStringLiteral("RGB"))
                           .toLatin1();
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
    }
    QFile file(pam);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fail(QStringLiteral("cannot write %1").arg(pam));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fail(QStringLiteral("usage: make_embedded_pixels ASSETS_DIR"));
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    write_pam(assets.filePath(QStringLiteral("examples@2x.png")),
              assets.filePath(QStringLiteral("examples@2x.pam")));
    for (const int size : {16, 32, 48, 64, 128}) {
        const QString icon = QStringLiteral("icons/velkaro-%1").arg(size);
        write_pam(assets.filePath(icon + QStringLiteral(".png")),
                  assets.filePath(icon + QStringLiteral(".pam")));
    }
    return 0;
}
