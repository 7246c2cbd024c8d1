// SPDX-License-Identifier: MIT
// The character classes and the UTF-8 decoder, checked over every code point
// and every short byte sequence against ICU's character data and decoder.
#include "tolerance/unicode_text.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkaro::unicode {
namespace {

// Loops over whole ranges of code points, bytes and UTF-16 units and holds the answers of the code
// under test against ICU. The classifier tests ask ICU for a property or a named character. The
// tests of short and four-byte sequences go through expect_same_decoding, which runs decode_first
// and icu_decode on one view and compares code point and length. The UTF-16 and read-back tests
// compare in place, as they get their expected values in other ways. No state is shared, so the
// tests can run in any order.
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

std::int8_t category(std::uint32_t c) {
    return u_charType(static_cast<UChar32>(c));
}

TEST(Invisible, IsExactlyTheFormatCharactersAndTheGraphemeJoiner) {
    for (std::uint32_t c = 0; c <= kLastCodePoint; ++c) {
        // U+034F needs its own term: Unicode classes it as a nonspacing mark, not as a format
        // character.
        const bool expected = category(c) == U_FORMAT_CHAR || c == 0x034F;
        ASSERT_EQ(is_invisible(c), expected) << std::hex << "U+" << c;
    }
}

TEST(WideBlank, IsASpaceSeparator) {
    // Checked in one direction, from U+0080 on: a space separator that is_wide_blank turns down
    // passes here.
    for (std::uint32_t c = 0x80; c <= kLastCodePoint; ++c) {
        if (is_wide_blank(c)) {
            ASSERT_EQ(category(c), U_SPACE_SEPARATOR) << std::hex << "U+" << c;
        }
    }
}

TEST(FoldFullWidth, GivesTheAsciiCharacterOfEveryWideForm) {
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        const char32_t folded = fold_full_width(static_cast<char32_t>(c));
        // Code points returned unchanged pass the loop unchecked, so the fixed examples below pin
        // both some that must change and some that must not.
        if (folded != static_cast<char32_t>(c)) {
            ASSERT_EQ(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE), U_DT_WIDE)
                << std::hex << c;
            // Only '!' to '~' are allowed as results. U+3000 also has a wide decomposition, but to
            // the space, so folding it would fail here.
            ASSERT_GT(folded, U' ');
            ASSERT_LT(folded, 0x7FU);
        }
    }
    EXPECT_TRUE(fold_full_width(U'５') == U'5');
    EXPECT_TRUE(fold_full_width(U'！') == U'!');
    EXPECT_TRUE(fold_full_width(U'～') == U'~');
    // U+FF5F is the wide form of U+2985, which is not ASCII, so it stays as it is.
    EXPECT_TRUE(fold_full_width(U'｟') == U'｟');
    EXPECT_TRUE(fold_full_width(U'\u3000') == U'\u3000');
}

TEST(IdeographicFullStop, IsTheFullStopAndItsHalfWidthForm) {
    UErrorCode error = U_ZERO_ERROR;
    const UChar32 full_stop = u_charFromName(U_UNICODE_CHAR_NAME, "IDEOGRAPHIC FULL STOP", &error);
    const UChar32 half_width =
        u_charFromName(U_UNICODE_CHAR_NAME, "HALFWIDTH IDEOGRAPHIC FULL STOP", &error);
    // One check covers both lookups, because ICU functions return at once when the error code
    // already holds a failure.
    ASSERT_TRUE(U_SUCCESS(error));
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(is_ideographic_full_stop(static_cast<char32_t>(c)),
                  c == full_stop || c == half_width)
            << std::hex << "U+" << c;
    }
}

// Decodes `bytes` as ICU does: the code point, or kIllFormed, and the length.
Decoded icu_decode(std::string_view bytes) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t i = 0;
    UChar32 c = 0;
    // Needs at least one byte, as the macro reads the first without looking at the length. For
    // ill-formed input it makes c negative and moves i past the bad part: E2 82 41 gives length 2,
    // leaving 41 for the next call.
    U8_NEXT(s, i, length, c);
    return {c < 0 ? kIllFormed : static_cast<char32_t>(c), static_cast<std::size_t>(i)};
}

void expect_same_decoding(std::string_view bytes) {
    const Decoded ours = decode_first(bytes);
    const Decoded icu = icu_decode(bytes);
    if (ours.code_point != icu.code_point || ours.length != icu.length) {
        std::string hex;
        for (const char b : bytes) {
            hex += "0123456789ABCDEF"[(static_cast<unsigned char>(b) >> 4U) & 0xFU];
            hex += "0123456789ABCDEF"[static_cast<unsigned char>(b) & 0xFU];
            hex += ' ';
        }
        // FAIL returns from this helper only, so the calling loops run on and must ask HasFailure
        // themselves.
        FAIL() << hex << ": " << std::hex << static_cast<std::uint32_t>(ours.code_point) << '/'
               << ours.length << " vs " << static_cast<std::uint32_t>(icu.code_point) << '/'
               << icu.length;
    }
}

TEST(DecodeFirst, AgreesWithIcuOnEveryShortSequence) {
    std::array<char, 4> bytes{};
    for (unsigned first = 0; first < 256; ++first) {
        bytes[0] = static_cast<char>(first);
        expect_same_decoding({bytes.data(), 1});
        for (unsigned second = 0; second < 256; ++second) {
            bytes[1] = static_cast<char>(second);
            // bytes[2] still holds 0xFF from the previous round, so only the size of the view
            // marks the end.
            expect_same_decoding({bytes.data(), 2});
            for (unsigned third = 0; third < 256; ++third) {
                bytes[2] = static_cast<char>(third);
                expect_same_decoding({bytes.data(), 3});
            }
        }
        // Asked once per first byte, so a failing lead reports all its differing sequences before
        // the test stops.
        if (HasFailure()) {
            return;
        }
    }
}

// Four-byte sequences: every lead of one, every second and fourth byte, and
// a third byte below, inside and above the continuation bytes.
TEST(DecodeFirst, AgreesWithIcuOnFourByteSequences) {
    std::array<char, 4> bytes{};
    // F5 to F7 have the bit pattern of a four-byte lead but would start beyond U+10FFFF: F5 80 80
    // 80 would be 0x140000.
    for (unsigned first = 0xF0; first < 0xF8; ++first) {
        bytes[0] = static_cast<char>(first);
        for (unsigned second = 0; second < 256; ++second) {
            bytes[1] = static_cast<char>(second);
            for (const unsigned third : {0x7FU, 0x80U, 0xA5U, 0xBFU, 0xC0U}) {
                bytes[2] = static_cast<char>(third);
                for (unsigned fourth = 0; fourth < 256; ++fourth) {
                    bytes[3] = static_cast<char>(fourth);
                    expect_same_decoding({bytes.data(), 4});
                }
            }
        }
        if (HasFailure()) {
            return;
        }
    }
}

// UTF-16, as the text boxes hold it: every unit alone, and every unit before
// a unit on each side of the surrogate ranges' edges.
TEST(DecodeFirst, AgreesWithIcuOnUtf16) {
    for (std::uint32_t first = 0; first <= 0xFFFF; ++first) {
        for (const std::uint32_t second :
             {0x0U, 0x35U, 0xD7FFU, 0xD800U, 0xDBFFU, 0xDC00U, 0xDFFFU, 0xE000U, 0xFFFFU}) {
            const std::array units = {static_cast<char16_t>(first), static_cast<char16_t>(second)};
            // At size 1 the second unit lies just past the view and must not count: D800 before
            // DC00 is then ill-formed with length 1, while size 2 gives U+10000 with length 2.
            for (const std::size_t size : {std::size_t{1}, std::size_t{2}}) {
                const Decoded ours = decode_first(std::u16string_view(units.data(), size));
                std::int32_t i = 0;
                UChar32 c = 0;
                // ICU's UTF-16 macros mask a signed code point with unsigned constants.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
                U16_NEXT(units.data(), i, static_cast<std::int32_t>(size), c);
#pragma GCC diagnostic pop
                // U16_NEXT reports no error but hands back an unpaired surrogate as it is. A
                // proper pair gives at least 0x10000, so a value in this range is always a lone
                // one.
                const bool lone = c >= 0xD800 && c <= 0xDFFF;
                const char32_t expected = lone ? kIllFormed : static_cast<char32_t>(c);
                ASSERT_EQ(static_cast<std::uint32_t>(ours.code_point),
                          static_cast<std::uint32_t>(expected))
                    << std::hex << first << ' ' << second << " of " << size;
                ASSERT_EQ(ours.length, static_cast<std::size_t>(i));
            }
        }
    }
}

TEST(DecodeFirst, ReadsBackEveryScalarValue) {
    for (std::uint32_t c = 0; c <= kLastCodePoint; ++c) {
        // Surrogates have no well-formed UTF-8, and the unsafe append below would encode them
        // without complaint.
        if (U_IS_SURROGATE(c)) {
            continue;
        }
        std::array<std::uint8_t, 4> bytes{};
        std::int32_t length = 0;
        // Writes one to four bytes and advances length, which then serves as the expected length:
        // U+20AC becomes E2 82 AC, so 3.
        U8_APPEND_UNSAFE(bytes.data(), length, c);
        const Decoded decoded = decode_first(
            {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length)});
        ASSERT_EQ(static_cast<std::uint32_t>(decoded.code_point), c);
        ASSERT_EQ(decoded.length, static_cast<std::size_t>(length));
    }
}

}  // namespace
}  // namespace velkaro::unicode
