// SPDX-License-Identifier: MIT
// Draws the program's raster assets into the given folder, the table's rows
// taken from examples_table.tsv there:
//   examples.bmp                 the application-examples table, 503 x 536, 24-bit
//   examples@2x.png              the same table drawn at twice the size, for HiDPI screens
//   icons/velkaro-{16,...,256}.png the program icon (20, 24 and 40 px for the Windows icon's test)
//   velkaro.ico                  the icon for Windows: 32x32 16 colours, 32x32 2 colours,
//                                16x16 16 colours, and 20, 24, 40, 48, 64 and 256 px in 32
//                                bits (the sizes Windows draws at 100 to 400 %)
// Run: make_assets ASSETS_DIR (with QT_QPA_PLATFORM=offscreen where there is no display).
// The build does not run this; its output is committed.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/examples_table.h"

namespace {

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "make_assets: %s\n", qPrintable(message));
    std::exit(1);
}

QFont cjk_font(int pixel_size, bool bold) {
    const QString family = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase::families().contains(family)) {
        fail(QStringLiteral("the font %1 is missing (Debian: fonts-noto-cjk)").arg(family));
    }
    QFont font(family);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

// Draws the table at `scale` times its size from the same shapes and text,
// so that the 2x picture has 2-pixel rules and text drawn at 2x.
QImage draw_examples(const velkaro::ui::ExamplesTable& table, int scale) {
    constexpr int kImageWidth = 503;
    constexpr int kImageHeight = 536;
    // The window shows the picture inside a 2-pixel sunken border and cuts
    // off what lies beyond its client area: 502 x 534 pixels stay in view,
    // so the table is drawn there, its frame whole.
    constexpr int kWidth = 502;
    constexpr int kHeight = 534;
    constexpr int kHeaderHeight = 32;
    constexpr int kGradeColumn = 92;
    constexpr int kPadding = 8;
    constexpr int kTextSize = 14;

    QImage image(scale * kImageWidth, scale * kImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont body = cjk_font(kTextSize, false);
    const QFont header = cjk_font(kTextSize + 2, true);
    const QFontMetrics metrics(body);
    const int text_width = kWidth - kGradeColumn - 2 * kPadding;

    // Rows get the height their text needs, then share out what is left.
    std::vector<int> heights;
    int needed = 0;
    for (const velkaro::ui::ExamplesRow& row : table.rows) {
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, text_width, 1000), Qt::TextWordWrap, row.examples);
        heights.push_back(bounds.height() + 2 * 3);
        needed += heights.back();
    }
    const int spare = kHeight - 1 - kHeaderHeight - needed;
    if (spare < 0) {
        fail(QStringLiteral("the rows do not fit: %1 pixels short").arg(-spare));
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
        heights[i] += spare / static_cast<int>(heights.size()) +
                      (static_cast<int>(i) < spare % static_cast<int>(heights.size()) ? 1 : 0);
    }

    const auto cell = [&](int left, int top, int width, int height, const QString& text,
                          const QFont& font, Qt::Alignment align) {
        painter.setFont(font);
        painter.drawText(QRect(left + kPadding, top, width - 2 * kPadding, height),
                         static_cast<int>(align | Qt::AlignVCenter) | Qt::TextWordWrap, text);
    };
    painter.setPen(Qt::black);
    cell(0, 0, kGradeColumn, kHeaderHeight, table.grades_title, header, Qt::AlignHCenter);
    cell(kGradeColumn, 0, kWidth - kGradeColumn, kHeaderHeight, table.examples_title, header,
         Qt::AlignHCenter);
    int top = kHeaderHeight;
    std::vector<int> rules = {0, top};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const velkaro::ui::ExamplesRow& row = table.rows[static_cast<qsizetype>(i)];
        cell(0, top, kGradeColumn, heights[i], row.grades, body, Qt::AlignHCenter);
        cell(kGradeColumn, top, kWidth - kGradeColumn, heights[i], row.examples, body,
             Qt::AlignLeft);
        top += heights[i];
        rules.push_back(top);
    }
    // One-pixel black rules, the outer frame on the image's edge.
    for (const int y : rules) {
        painter.fillRect(0, y, kWidth, 1, Qt::black);
    }
    painter.fillRect(0, 0, 1, kHeight, Qt::black);
    painter.fillRect(kGradeColumn, 0, 1, kHeight, Qt::black);
    painter.fillRect(kWidth - 1, 0, 1, kHeight, Qt::black);
    painter.end();
    return image;
}

void save(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format)) {
        fail(QStringLiteral("cannot write %1").arg(path));
    }
}

// The icon: a small window with a title bar, drawn on a 16 x 16 grid of whole pixels so that
// it stays crisp at 16 px and maps exactly onto the 16-colour palette. At sizes that are no
// multiple of 16 (20, 24 and 40 px) each line keeps a whole number of pixels, at least one,
// and the shapes stay centred; at multiples of 16 it is the grid scaled exactly.
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kGray = qRgb(128, 128, 128);
constexpr QRgb kWhite = qRgb(255, 255, 255);

QImage draw_icon(int size, bool two_colours) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int line = std::max(1, size / 16);
    const auto grid = [size](int units) { return (units * size + 8) / 16; };  // rounded
    const QRect frame(grid(1), grid(2), size - 2 * grid(1), size - 2 * grid(2));
    painter.fillRect(frame, QColor::fromRgb(kBlack));
    const QRect inside = frame.adjusted(line, line, -line, -line);
    painter.fillRect(inside, QColor::fromRgb(kWhite));
    const int bar = grid(3);  // the title bar's height
    painter.fillRect(inside.left(), inside.top(), inside.width(), bar,
                     QColor::fromRgb(two_colours ? kBlack : kNavy));
    // A close box at the title bar's right end.
    painter.fillRect(inside.right() + 1 - 2 * line, inside.top() + (bar - line) / 2, line, line,
                     QColor::fromRgb(two_colours ? kWhite : kSilver));
    // Two lines of "text", a long and a short one, in the middle of the client area.
    const QColor text = QColor::fromRgb(two_colours ? kBlack : kGray);
    const int top = inside.top() + bar + (inside.height() - bar - 3 * line) / 2;
    painter.fillRect(inside.left() + grid(2), top, grid(8), line, text);
    painter.fillRect(inside.left() + grid(2), top + 2 * line, grid(6), line, text);
    return image;
}

// The standard 16-colour palette of a Windows icon.
constexpr std::array<QRgb, 16> kPalette16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
constexpr std::array<QRgb, 2> kPalette2 = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Bytes of a DIB row of `width` pixels at `depth` bits, padded to four bytes.
int dib_row_bytes(int width, int depth) {
    return ((width * depth + 31) / 32) * 4;
}

// The header of a square icon image: its height counts the colour bits and
// the AND mask that follows them.
void put_icon_dib_header(QByteArray& dib, int size, int bits) {
    put32(dib, 40);
    put32(dib, static_cast<quint32>(size));
    put32(dib, static_cast<quint32>(2 * size));
    put16(dib, 1);
    put16(dib, static_cast<quint16>(bits));
    put32(dib, 0);
    put32(dib, static_cast<quint32>((dib_row_bytes(size, bits) + dib_row_bytes(size, 1)) * size));
    for (int i = 0; i < 4; ++i) {
        put32(dib, 0);
    }
}

// The AND mask, bottom-up: a set bit for every transparent pixel.
void put_and_mask(QByteArray& dib, const QImage& image) {
    const int size = image.width();
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(dib_row_bytes(size, 1), '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        dib += row;
    }
}

// One icon image as a DIB: header, palette, colour bits, then the AND mask,
// rows bottom-up and padded to four bytes.
template <std::size_t N>
QByteArray icon_dib(const QImage& image, const std::array<QRgb, N>& palette) {
    const int size = image.width();
    const int bits = N == 16 ? 4 : 1;
    QByteArray dib;
    put_icon_dib_header(dib, size, bits);
    for (const QRgb colour : palette) {
        put32(dib, colour & 0xFFFFFFU);  // stored as B, G, R, 0
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(dib_row_bytes(size, bits), '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            int index = 0;
            if (qAlpha(pixel) != 0) {
                const auto found = std::find(palette.begin(), palette.end(), pixel | 0xFF000000U);
                if (found == palette.end()) {
                    fail(QStringLiteral("icon colour %1 is not in the palette").arg(pixel, 0, 16));
                }
                index = static_cast<int>(found - palette.begin());
            }
            const int bit = x * bits;
            row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bits - bit % 8)));
        }
        dib += row;
    }
    put_and_mask(dib, image);
    return dib;
}

// A 32-bit icon image as a DIB: header, BGRA rows bottom-up, then the AND
// mask, which the alpha channel makes redundant but readers still expect.
QByteArray icon_dib32(const QImage& icon) {
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    QByteArray dib;
    put_icon_dib_header(dib, size, 32);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            put32(dib, image.pixel(x, y));  // stored as B, G, R, A
        }
    }
    put_and_mask(dib, image);
    return dib;
}

// The 256-pixel image is stored as PNG, as Windows expects at that size.
QByteArray icon_png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        fail(QStringLiteral("cannot encode the %1 px icon").arg(image.width()));
    }
    return png;
}

void write_ico(const QString& path) {
    struct Entry {
        int size;
        int bits;  // per pixel: 4 (16 colours), 1 (2 colours) or 32
        QByteArray data;
    };
    const std::array<Entry, 9> entries = {{
        {32, 4, icon_dib(draw_icon(32, false), kPalette16)},
        {32, 1, icon_dib(draw_icon(32, true), kPalette2)},
        {16, 4, icon_dib(draw_icon(16, false), kPalette16)},
        {20, 32, icon_dib32(draw_icon(20, false))},
        {24, 32, icon_dib32(draw_icon(24, false))},
        {40, 32, icon_dib32(draw_icon(40, false))},
        {48, 32, icon_dib32(draw_icon(48, false))},
        {64, 32, icon_dib32(draw_icon(64, false))},
        {256, 32, icon_png(draw_icon(256, false))},
    }};
    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);  // icon
    put16(ico, static_cast<quint16>(entries.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (const Entry& entry : entries) {
        // 0 stands for 256 pixels, and for more than 255 colours.
        ico.append(static_cast<char>(entry.size & 0xFF));
        ico.append(static_cast<char>(entry.size & 0xFF));
        ico.append(static_cast<char>(entry.bits < 8 ? 1 << entry.bits : 0));
        ico.append('\0');
        put16(ico, 1);
        put16(ico, static_cast<quint16>(entry.bits));
        put32(ico, static_cast<quint32>(entry.data.size()));
        put32(ico, offset);
        offset += static_cast<quint32>(entry.data.size());
    }
    for (const Entry& entry : entries) {
        ico += entry.data;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        fail(QStringLiteral("cannot write %1").arg(path));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        fail(QStringLiteral("usage: make_assets ASSETS_DIR"));
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    if (!assets.mkpath(QStringLiteral("icons"))) {
        fail(QStringLiteral("cannot create %1/icons").arg(assets.path()));
    }
    // The rows are also the examples window's text for screen readers.
    QFile rows(assets.filePath(QStringLiteral("examples_table.tsv")));
    if (!rows.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1").arg(rows.fileName()));
    }
    const velkaro::ui::ExamplesTable table = velkaro::ui::read_examples_table(rows.readAll());
    if (table.rows.isEmpty()) {
        fail(QStringLiteral("%1 has no rows").arg(rows.fileName()));
    }
    // Qt writes an uncompressed, bottom-up, 24-bit BMP for a 32-bit image.
    save(draw_examples(table, 1), assets.filePath(QStringLiteral("examples.bmp")), "BMP");
    save(draw_examples(table, 2), assets.filePath(QStringLiteral("examples@2x.png")), "PNG");
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        save(draw_icon(size, false),
             assets.filePath(QStringLiteral("icons/velkaro-%1.png").arg(size)), "PNG");
    }
    write_ico(assets.filePath(QStringLiteral("velkaro.ico")));
    return 0;
}
