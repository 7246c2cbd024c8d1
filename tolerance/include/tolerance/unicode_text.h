// SPDX-License-Identifier: MIT
// The little of Unicode that reading a number needs: decoding UTF-8 (and UTF-16) one
// character at a time, the characters a text can hold without showing them,
// or show as a blank, and the wide and ideographic forms of ASCII ones.
#pragma once

#include <cstddef>
#include <string_view>

namespace velkaro::unicode {

// Stands for an ill-formed byte sequence; not a code point.
inline constexpr char32_t kIllFormed = 0xFFFF'FFFF;

struct Decoded {
    char32_t code_point;  // or kIllFormed
    std::size_t length;   // bytes taken, at least 1
};

// Decodes the first character of a non-empty UTF-8 text. An ill-formed
// sequence (a stray continuation byte, an overlong form, a surrogate, a
// value above U+10FFFF, a truncated sequence) gives kIllFormed and the
// length of its maximal well-formed prefix, at least one byte, as the
// Unicode standard recommends for replacing such sequences.
[[nodiscard]] Decoded decode_first(std::string_view text) noexcept;

// Decodes the first character of a non-empty UTF-16 text: a surrogate pair
// as its code point, a lone surrogate as kIllFormed of one unit.
[[nodiscard]] Decoded decode_first(std::u16string_view text) noexcept;

// Characters that draw as nothing: the format characters (general category
// Cf, Unicode 15.0: U+200B..U+200F, U+2060..U+2064, U+FEFF, U+00AD, ...)
// and U+034F COMBINING GRAPHEME JOINER.
[[nodiscard]] bool is_invisible(char32_t c) noexcept;

// Non-ASCII characters that show as a blank: U+00A0, U+2000..U+200A,
// U+202F, U+205F and U+3000.
[[nodiscard]] constexpr bool is_wide_blank(char32_t c) noexcept {
    return c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// U+3002 IDEOGRAPHIC FULL STOP and its half-width form U+FF61: what the
// period key types under a Chinese input method's default punctuation, so
// the decimal point the user meant.
[[nodiscard]] constexpr bool is_ideographic_full_stop(char32_t c) noexcept {
    return c == 0x3002 || c == 0xFF61;
}

// The full-width forms U+FF01..U+FF5E as their ASCII counterparts
// ("５" is "5"); any other character as it is.
[[nodiscard]] constexpr char32_t fold_full_width(char32_t c) noexcept {
    return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c;
}

}  // namespace velkaro::unicode
