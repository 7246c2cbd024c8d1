// SPDX-License-Identifier: MIT
// The one grammar of a number that the readers and the double-click share, so
// that a double-click selects what a query reads. Internal to the core.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "tolerance/unicode_text.h"

namespace velkaro::grammar {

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

// The blanks the lenient reading passes over wherever they stand.
constexpr bool is_lenient_blank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n';
}

// A number's characters with any skipped ones removed.
struct Scan {
    std::string chars;  // ready for std::from_chars: ASCII, no sign, no blanks
    bool negative = false;
    bool has_digits = false;
    std::size_t begin = 0;  // the first unit that belongs to the number
    std::size_t end = 0;    // one past the last unit that belongs to the number; 0 for none
    std::size_t stop = 0;   // for no number: the first character that could not be taken
};

// Walks a text (UTF-8 in a string_view, UTF-16 in a u16string_view) one
// character at a time as the readers see it: every character that can be
// part of a number as its ASCII form, and '\0' for every other one.
// Invisible characters are passed over, and so are the ASCII characters
// (blanks among them) for which `skip` holds.
template <typename Text, typename Skip>
class Cursor {
  public:
    Cursor(Text text, Skip skip) noexcept : text_(text), skip_(skip) {}

    [[nodiscard]] char peek() noexcept {
        while (length_ == 0 && at_ < text_.size()) {
            const auto unit = static_cast<char32_t>(
                static_cast<std::make_unsigned_t<typename Text::value_type>>(text_[at_]));
            // ASCII, by far the most common, needs no decoding.
            const auto [code_point, length] =
                unit < 0x80 ? unicode::Decoded{unit, 1} : unicode::decode_first(text_.substr(at_));
            if (unit >= 0x80 && unicode::is_invisible(code_point)) {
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
    Text text_;
    Skip skip_;
    std::size_t at_ = 0;
    std::size_t length_ = 0;  // of the character peek() stands on; 0 when not yet decoded
    char current_ = '\0';
};

// Scans the longest number at the start of `text`, passing over invisible
// characters and those ASCII ones for which `skip` holds: an optional sign,
// digits with at most one point, then an exponent taken only whole (the
// letter, an optional sign, digits).
template <typename Text, typename Skip>
Scan scan_number(Text text, Skip skip) {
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
        scan.stop = cursor.position();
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
                scan.end = cursor.position();
            }
        } else {
            scan.chars.resize(mantissa);
        }
    }
    return scan;
}

}  // namespace velkaro::grammar
