// SPDX-License-Identifier: MIT
#include "tolerance/number_reader.h"

#include "number_grammar.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

namespace velkaro {
namespace {

using grammar::Cursor;
using grammar::is_digit;
using grammar::is_lenient_blank;
using grammar::Scan;
using grammar::scan_number;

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
    // The string's own ends, with no offset worked out by hand that could miss one.
    const auto [ptr, ec] =
        std::from_chars(std::to_address(scan.chars.cbegin()), std::to_address(scan.chars.cend()),
                        value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = decimal_order(scan.chars) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return scan.negative ? -value : value;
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
