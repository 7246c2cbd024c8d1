// SPDX-License-Identifier: MIT
#include "tolerance/number_reader.h"

#include "tolerance/unicode_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace velkaro {
namespace {

constexpr bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// A character as the readers see it: a wide blank as a space, an ideographic
// full stop as the decimal point, a full-width form as its ASCII character.
constexpr char32_t as_seen(char32_t c) noexcept {
    if (unicode::is_wide_blank(c)) {
        return U' ';
    }
    if (unicode::is_ideographic_full_stop(c)) {
        return U'.';
    }
    return unicode::fold_full_width(c);
}

// A number's characters with any skipped ones removed.
struct Scan {
    std::string chars;  // ready for std::from_chars: ASCII, no sign, no blanks
    bool negative = false;
    bool has_digits = false;
    std::size_t begin = 0;  // the first byte that belongs to the number
    std::size_t end = 0;    // one past the last byte that belongs to the number
};

// Walks a UTF-8 text one character at a time as the readers see it: every
// character that can be part of a number as its ASCII form, and '\0' for
// every other one. Invisible characters are passed over, and so are the
// ASCII characters (blanks among them) for which `skip` holds.
template <typename Skip>
class Cursor {
  public:
    Cursor(std::string_view text, Skip skip) noexcept : text_(text), skip_(skip) {}

    [[nodiscard]] char peek() noexcept {
        while (length_ == 0 && at_ < text_.size()) {
            const auto byte = static_cast<unsigned char>(text_[at_]);
            // ASCII, by far the most common, needs no decoding.
            const auto [code_point, length] =
                byte < 0x80 ? unicode::Decoded{byte, 1} : unicode::decode_first(text_.substr(at_));
            if (byte >= 0x80 && unicode::is_invisible(code_point)) {
                at_ += length;
                continue;
            }
            const char32_t c = as_seen(code_point);
            if (c < 0x80 && skip_(static_cast<char>(c))) {
                at_ += length;
            } else {
                current_ = c < 0x80 ? static_cast<char>(c) : '\0';
                length_ = length;
            }
        }
        return length_ == 0 ? '\0' : current_;
    }

    void take() noexcept {
        static_cast<void>(peek());
        at_ += length_;
        length_ = 0;
    }

    // One past the last character taken or passed over.
    [[nodiscard]] std::size_t position() const noexcept { return at_; }

  private:
    std::string_view text_;
    Skip skip_;
    std::size_t at_ = 0;
    std::size_t length_ = 0;  // of the character peek() stands on; 0 when not yet decoded
    char current_ = '\0';
};

// Scans the longest number at the start of `text`, passing over invisible
// characters and those ASCII ones for which `skip` holds.
template <typename Skip>
Scan scan_number(std::string_view text, Skip skip) {
    Scan scan;
    Cursor cursor(text, skip);

    static_cast<void>(cursor.peek());
    scan.begin = cursor.position();
    if (const char c = cursor.peek(); c == '+' || c == '-') {
        scan.negative = c == '-';
        cursor.take();
    }
    bool seen_point = false;
    for (char c = cursor.peek(); is_digit(c) || (c == '.' && !seen_point); c = cursor.peek()) {
        seen_point = seen_point || c == '.';
        scan.has_digits = scan.has_digits || is_digit(c);
        scan.chars.push_back(c);
        cursor.take();
        scan.end = cursor.position();
    }
    if (!scan.has_digits) {
        scan.chars.clear();
        scan.end = 0;
        return scan;
    }
    // The exponent is taken only whole: the letter, an optional sign, digits.
    if (const char c = cursor.peek(); c == 'e' || c == 'E') {
        const std::size_t mantissa = scan.chars.size();
        scan.chars.push_back('e');
        cursor.take();
        if (const char s = cursor.peek(); s == '+' || s == '-') {
            scan.chars.push_back(s);
            cursor.take();
        }
        if (is_digit(cursor.peek())) {
            for (char d = cursor.peek(); is_digit(d); d = cursor.peek()) {
                scan.chars.push_back(d);
                cursor.take();
            }
            scan.end = cursor.position();
        } else {
            scan.chars.resize(mantissa);
        }
    }
    return scan;
}

// Decimal order of magnitude of a scanned number, saturated; only its sign
// matters, to tell overflow from underflow when from_chars reports a range
// error. Every out-of-range value is far from order 0.
std::int64_t decimal_order(std::string_view chars) noexcept {
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t order = 0;
    bool leading = true;  // still in the zeros before the first significant digit
    bool after_point = false;
    std::size_t i = 0;
    for (; i < chars.size() && chars[i] != 'e'; ++i) {
        const char c = chars[i];
        if (c == '.') {
            after_point = true;
        } else if (leading && c == '0') {
            order -= after_point ? 1 : 0;
        } else {
            leading = false;
            order += !after_point && order < kCap ? 1 : 0;
        }
    }
    std::int64_t exponent = 0;
    bool negative_exponent = false;
    for (++i; i < chars.size(); ++i) {
        if (chars[i] == '-') {
            negative_exponent = true;
        } else if (is_digit(chars[i]) && exponent < kCap) {
            exponent = exponent * 10 + (chars[i] - '0');
        }
    }
    return order + (negative_exponent ? -exponent : exponent);
}

double convert(const Scan& scan) noexcept {
    if (!scan.has_digits) {
        return 0.0;
    }
    double value = 0.0;
    const char* first = scan.chars.data();
    const char* last = first + scan.chars.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = decimal_order(scan.chars) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return scan.negative ? -value : value;
}

constexpr bool is_lenient_blank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n';
}

constexpr bool is_strict_blank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool is_never_skipped(char /*c*/) noexcept {
    return false;
}

bool has_digit(std::string_view text) noexcept {
    Cursor cursor(text, is_never_skipped);
    while (cursor.position() < text.size()) {
        if (is_digit(cursor.peek())) {
            return true;
        }
        cursor.take();
    }
    return false;
}

// Bytes of the blanks and invisible characters that `text` starts with.
std::size_t blank_prefix(std::string_view text) noexcept {
    Cursor cursor(text, is_strict_blank);
    static_cast<void>(cursor.peek());
    return cursor.position();
}

}  // namespace

std::optional<double> leading_number(std::string_view text) {
    const Scan scan = scan_number(text, is_lenient_blank);
    if (!scan.has_digits) {
        return std::nullopt;
    }
    return convert(scan);
}

std::optional<LeadingNumber> read_leading_number(std::string_view text) {
    const Scan scan = scan_number(text, is_lenient_blank);
    if (!scan.has_digits) {
        return std::nullopt;
    }
    return LeadingNumber{convert(scan), scan.begin, scan.end, has_digit(text.substr(scan.end))};
}

std::optional<double> to_number(std::string_view text) {
    text.remove_prefix(blank_prefix(text));
    const Scan scan = scan_number(text, is_never_skipped);
    if (!scan.has_digits) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(scan.end);
    if (blank_prefix(rest) != rest.size()) {
        return std::nullopt;
    }
    return convert(scan);
}

float narrow_to_float(double value) noexcept {
    // Halfway between FLT_MAX and 2^128: from here on, round-to-nearest-even
    // gives infinity; below it, FLT_MAX. Casting such a double is undefined.
    constexpr double kOverflow = 0x1.ffffffp127;
    constexpr float kMax = std::numeric_limits<float>::max();
    if (value >= kOverflow) {
        return std::numeric_limits<float>::infinity();
    }
    if (value <= -kOverflow) {
        return -std::numeric_limits<float>::infinity();
    }
    if (value > static_cast<double>(kMax)) {
        return kMax;
    }
    if (value < -static_cast<double>(kMax)) {
        return -kMax;
    }
    return static_cast<float>(value);
}

}  // namespace velkaro
