// SPDX-License-Identifier: MIT
#include "tolerance/number_reader.h"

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

// A number's characters with any skipped blanks removed.
struct Scan {
    std::string chars;  // ready for std::from_chars: no sign, no blanks
    bool negative = false;
    bool has_digits = false;
    std::size_t end = 0;  // one past the last character that belongs to the number
};

// Scans the longest number at the start of `text`. Characters for which
// `skip` is true are passed over anywhere, as if they were not there.
template <typename Skip>
Scan scan_number(std::string_view text, Skip skip) {
    Scan scan;
    std::size_t i = 0;
    const auto next = [&] {
        while (i < text.size() && skip(text[i])) {
            ++i;
        }
        return i < text.size() ? text[i] : '\0';
    };

    if (const char c = next(); c == '+' || c == '-') {
        scan.negative = c == '-';
        ++i;
    }
    bool seen_point = false;
    for (char c = next(); is_digit(c) || (c == '.' && !seen_point); c = next()) {
        seen_point = seen_point || c == '.';
        scan.has_digits = scan.has_digits || is_digit(c);
        scan.chars.push_back(c);
        ++i;
        scan.end = i;
    }
    if (!scan.has_digits) {
        scan.chars.clear();
        scan.end = 0;
        return scan;
    }
    // The exponent is taken only whole: the letter, an optional sign, digits.
    if (const char c = next(); c == 'e' || c == 'E') {
        std::string exponent = "e";
        ++i;
        if (const char s = next(); s == '+' || s == '-') {
            exponent.push_back(s);
            ++i;
        }
        if (is_digit(next())) {
            for (char d = next(); is_digit(d); d = next()) {
                exponent.push_back(d);
                ++i;
            }
            scan.chars += exponent;
            scan.end = i;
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

}  // namespace

double read_leading_number(std::string_view text) {
    return convert(scan_number(text, is_lenient_blank));
}

std::optional<double> to_number(std::string_view text) {
    while (!text.empty() && is_strict_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_strict_blank(text.back())) {
        text.remove_suffix(1);
    }
    const Scan scan = scan_number(text, [](char) { return false; });
    if (!scan.has_digits || scan.end != text.size()) {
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
