// SPDX-License-Identifier: MIT
#include "tolerance/unicode_text.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velkaro::unicode {
namespace {

// Turns UTF-8 bytes or UTF-16 units into one code point plus the length it took, and tells which
// code points draw as nothing. Both decoders read the first element unchecked, so callers must
// pass a non-empty text. They report at least one unit even for bad input, which lets a caller's
// loop advance by the length. No state is kept between calls.
constexpr bool is_continuation(unsigned char byte) noexcept {
    return (byte & 0xC0U) == 0x80U;
}

struct Span {
    char32_t first;
    char32_t last;
};

// General category Cf in Unicode 15.0, plus U+034F; sorted, disjoint.
constexpr std::array kInvisible = {
    Span{0x00AD, 0x00AD},   Span{0x034F, 0x034F},   Span{0x0600, 0x0605},   Span{0x061C, 0x061C},
    Span{0x06DD, 0x06DD},   Span{0x070F, 0x070F},   Span{0x0890, 0x0891},   Span{0x08E2, 0x08E2},
    Span{0x180E, 0x180E},   Span{0x200B, 0x200F},   Span{0x202A, 0x202E},   Span{0x2060, 0x2064},
    Span{0x2066, 0x206F},   Span{0xFEFF, 0xFEFF},   Span{0xFFF9, 0xFFFB},   Span{0x110BD, 0x110BD},
    Span{0x110CD, 0x110CD}, Span{0x13430, 0x1343F}, Span{0x1BCA0, 0x1BCA3}, Span{0x1D173, 0x1D17A},
    Span{0xE0001, 0xE0001}, Span{0xE0020, 0xE007F},
};

}  // namespace

Decoded decode_first(std::string_view text) noexcept {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The lead byte fixes the length and the range of the second byte, which
    // rules out overlong forms, surrogates and values beyond U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    // C0 and C1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kIllFormed, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || !is_continuation(byte(i)) ||
            (i == 1 && (byte(1) < low || byte(1) > high))) {
            // The byte that failed is not counted, so it is decoded afresh as the next character:
            // E2 82 41 gives length 2, then "A".
            return {kIllFormed, i};
        }
        // Each continuation byte adds six bits: EF BC 95 goes 0xF, 0x3FC, 0xFF15.
        value = (value << 6U) | (byte(i) & 0x3FU);
    }
    return {value, length};
}

Decoded decode_first(std::u16string_view text) noexcept {
    const char16_t first = text[0];
    if (first < 0xD800 || first > 0xDFFF) {
        return {first, 1};
    }
    if (first <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return {0x10000 + ((char32_t{first} - 0xD800) << 10U) + (char32_t{text[1]} - 0xDC00), 2};
    }
    return {kIllFormed, 1};
}

bool is_invisible(char32_t c) noexcept {
    // Besides being quick for ASCII, this guarantees that the search below never returns begin(),
    // so std::prev stays valid.
    if (c < kInvisible.front().first) {
        return false;
    }
    // Finds the first span starting after c; only the one before it can hold c, which needs the
    // table sorted and disjoint. kIllFormed lands past the last span and gives false.
    const auto span =
        std::upper_bound(kInvisible.begin(), kInvisible.end(), c,
                         [](char32_t value, const Span& s) { return value < s.first; });
    return c <= std::prev(span)->last;
}

}  // namespace velkaro::unicode
