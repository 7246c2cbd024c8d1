// SPDX-License-Identifier: MIT
#include "resources/resource_image.h"

#include <QResource>
#include <QtEndian>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace velkaro::ui {
namespace {

// Turns embedded picture files into QImages straight from their bytes. The first two bytes choose
// the bitmap or the PAM reader, and each checks the header and the amount of pixel data before it
// builds an image, giving a null one otherwise. An image may point into the file's bytes instead
// of holding its own, so the bytes have to live as long as it does: resource_image uses
// uncompressed resources in place and hands inflated bytes over to the image that needs them.
constexpr qsizetype kBitmapHeaders = 54;  // BITMAPFILEHEADER and BITMAPINFOHEADER
constexpr qsizetype kMaxSide = 1 << 14;

// A bottom-up bitmap's rows come last first: the mirrored copy is the only
// work, as the rows are already pixels in blue-green-red order.
QImage bitmap_image(QByteArrayView file) {
    if (file.size() < kBitmapHeaders) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const uchar*>(file.data());
    // These read byte by byte in effect, so the fields need no alignment and the host's byte order
    // does not matter.
    const auto u16 = [bytes](int at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto u32 = [bytes](int at) { return qFromLittleEndian<quint32>(bytes + at); };
    const auto i32 = [bytes](int at) { return qFromLittleEndian<qint32>(bytes + at); };
    const qsizetype offset = u32(10);
    const qint32 width = i32(18);
    const qint32 height = i32(22);
    // Takes one form only: a 40-byte info header, one plane, 24 bits a pixel, no compression. A
    // negative height marks a top-down bitmap, which the mirroring below would turn upside down,
    // so it is refused.
    if (u32(14) != 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0 || width <= 0 ||
        width > kMaxSide || height <= 0 || height > kMaxSide || offset < kBitmapHeaders) {
        return {};
    }
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
    // makes 16.
    const qsizetype stride = (qsizetype{width} * 3 + 3) / 4 * 4;
    // The sizes are signed, so an offset past the end gives a negative difference and is refused
    // here too.
    if (file.size() - offset < stride * height) {
        return {};
    }
    return QImage(bytes + offset, width, height, stride, QImage::Format_BGR888).mirrored();
}

struct PamHeader {
    int width = 0;
    int height = 0;
    int depth = 0;
    int maxval = 0;
    qsizetype size = 0;  // of the header, up to the pixels
};

std::optional<int> read_int(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is checked as well:
    // "12a" fails, as do an empty text and a number too large for an int.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "P7", then one "NAME value" a line up to "ENDHDR"; lines starting with
// '#' are comments.
std::optional<PamHeader> read_pam_header(std::string_view file) {
    if (!file.starts_with("P7\n")) {
        return std::nullopt;
    }
    // A field the file does not name stays 0, which pam_image refuses.
    PamHeader header;
    std::string_view rest = file.substr(3);
    for (;;) {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (line == "ENDHDR") {
            break;
        }
        // The tuple type is text that read_int would reject; DEPTH alone chooses the pixel format.
        if (line.starts_with('#') || line.starts_with("TUPLTYPE ")) {
            continue;
        }
        const auto space = line.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = line.substr(0, space);
        const auto value = read_int(line.substr(space + 1));
        if (!value) {
            return std::nullopt;
        }
        if (name == "WIDTH") {
            header.width = *value;
        } else if (name == "HEIGHT") {
            header.height = *value;
        } else if (name == "DEPTH") {
            header.depth = *value;
        } else if (name == "MAXVAL") {
            header.maxval = *value;
        } else {
            return std::nullopt;
        }
    }
    // What is left in rest starts at the first pixel, so the difference is the header's length.
    header.size = static_cast<qsizetype>(file.size() - rest.size());
    return header;
}

QImage pam_image(QByteArrayView file) {
    const auto header = read_pam_header(std::string_view(file.data(), size_t(file.size())));
    if (!header || header->maxval != 255 || (header->depth != 3 && header->depth != 4) ||
        header->width <= 0 || header->width > kMaxSide || header->height <= 0 ||
        header->height > kMaxSide) {
        return {};
    }
    // PAM rows have no padding, so the stride is passed to QImage, which would otherwise assume
    // rows that start on four-byte boundaries.
    const qsizetype stride = qsizetype{header->width} * header->depth;
    if (file.size() - header->size < stride * header->height) {
        return {};
    }
    const auto* pixels = reinterpret_cast<const uchar*>(file.data()) + header->size;
    const QImage::Format format =
        header->depth == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888;
    // Four-byte pixels are read a word at a time: where they do not start
    // on a word, they are copied to where they do.
    if (header->depth == 4 && reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) != 0) {
        QImage copy(header->width, header->height, format);
        if (copy.isNull()) {
            return {};
        }
        for (int y = 0; y < header->height; ++y) {
            std::memcpy(copy.scanLine(y), pixels + y * stride, size_t(stride));
        }
        return copy;
    }
    return QImage(pixels, header->width, header->height, stride, format);
}

}  // namespace

QImage image_from_pixels(QByteArrayView file) {
    if (file.startsWith("BM")) {
        return bitmap_image(file);
    }
    return pam_image(file);
}

QImage resource_image(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) {
        return {};
    }
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        // Mapped with the program, so the image can point into it.
        return image_from_pixels(
            QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size()));
    }
    // Inflated once; an image that points into the bytes keeps them.
    auto bytes = std::make_unique<QByteArray>(resource.uncompressedData());
    const QImage image = image_from_pixels(*bytes);
    // An image that points into the inflated bytes is told from one with its own memory by where
    // its pixels lie. A mirrored bitmap or a realigned PAM lies elsewhere, and the bytes can go
    // when this function returns.
    const auto start = reinterpret_cast<std::uintptr_t>(bytes->constData());
    const auto bits = reinterpret_cast<std::uintptr_t>(image.constBits());
    if (image.isNull() || bits < start || bits >= start + std::size_t(bytes->size())) {
        return image;  // null, or a copy of its own
    }
    // Wraps the same pixels again, this time with a cleanup function that deletes the byte array
    // once the last image sharing them is gone. The array is on the heap so that it can outlive
    // this call.
    return QImage(
        image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format(),
        [](void* owner) { delete static_cast<QByteArray*>(owner); }, bytes.release());
}

}  // namespace velkaro::ui
