// SPDX-License-Identifier: MIT
// Properties of the number readers over many generated texts (fixed seeds,
// so a failure repeats).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tolerance/number_reader.h"

namespace velkaro {
namespace {

// Reads a random text, changes it in a way that must not matter, reads it again and requires the
// same result to the bit. The changes are blanks, invisible characters, full-width forms, other
// full stops and characters that end a number. Where a change is allowed just for leading_number,
// to_number is left out of the comparison. The last test instead prints random doubles and reads
// them back. Each test seeds its own generator with its own number, so its texts do not depend on
// which other tests run; the count below applies to each test separately.
constexpr int kSamples = 20'000;

// Texts built from the characters a number is made of, plus some that end one.
std::string random_text(std::mt19937_64& random) {
    // The digits 0 to 5 stand twice, which makes 16 of the 26 characters digits, so many texts
    // hold a number while signs, points and exponents still land in odd places.
    static constexpr std::string_view kAlphabet = "0123456789012345.eE+- \t\nx,";
    // Both bounds are inclusive: the empty text is among the samples, and the pick below needs
    // size() - 1.
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) {
        c = kAlphabet[pick(random)];
    }
    return text;
}

// Comparing bits tells -0.0 from 0.0, which == would not, and allows no rounding difference.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Two empty readings are the same. Once has_value agrees and a holds a value, b does too, so both
// dereferences are valid.
bool same(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// N is deduced from the array and must be at least 1, or N - 1 would wrap around.
template <std::size_t N>
std::string_view pick_one(std::mt19937_64& random, const std::array<std::string_view, N>& texts) {
    return texts[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// `text` with 1 to 4 of `insertions` put in at random places between its
// characters (ASCII ones, so any byte offset of the text as generated is
// one; the last place is filled first, so no insertion splits another).
template <std::size_t N>
std::string insert_some(std::mt19937_64& random, std::string text,
                        const std::array<std::string_view, N>& insertions) {
    // The parentheses make the drawn number the count of places, not an element.
    std::vector<std::size_t> places(std::uniform_int_distribution<std::size_t>(1, 4)(random));
    for (std::size_t& at : places) {
        // The offset may equal size(), which appends, so an empty text works too.
        at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    }
    // With places 2 and 0 in "12", filling 0 first with a three-byte character would leave offset
    // 2 inside it. Equal places are harmless: the later insertion goes right before the earlier
    // one.
    std::sort(places.begin(), places.end(), std::greater<>());
    for (const std::size_t at : places) {
        text.insert(at, pick_one(random, insertions));
    }
    return text;
}

// Characters that draw as nothing, from the format characters across the
// planes and the grapheme joiner.
constexpr std::array<std::string_view, 12> kInvisibles = {
    "\u00AD", "\u034F", "\u061C", "\u180E", "\u200B",     "\u200E",
    "\u202E", "\u2060", "\u2069", "\uFEFF", "\U0001D173", "\U000E0041"};

// Kept apart from the invisibles because to_number accepts these around a number but not inside
// it, whereas it skips invisibles anywhere.
constexpr std::array<std::string_view, 7> kWideBlanks = {"\u00A0", "\u2000", "\u2007", "\u200A",
                                                         "\u202F", "\u205F", "\u3000"};

// The full-width form of every ASCII character that has one, and the
// ideographic space for a space.
std::string full_width(std::mt19937_64& random, std::string_view text) {
    std::string wide;
    for (const char c : text) {
        // Drawn for each character, so that most texts mix both widths.
        const bool widen = std::bernoulli_distribution(0.7)(random);
        if (widen && c > ' ' && c < 0x7F) {
            // The forms follow ASCII order from '!' at U+FF01: '5' is 0x35, 0x14 after '!', which
            // gives U+FF15.
            const auto code_point = static_cast<unsigned>(c - '!') + 0xFF01U;
            // Three-byte UTF-8: U+FF15 becomes EF BC 95. The middle byte has to be computed, as it
            // changes within the range: 'e' gives U+FF45, EF BD 85.
            wide += static_cast<char>(0xE0U | (code_point >> 12U));
            wide += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU));
            wide += static_cast<char>(0x80U | (code_point & 0x3FU));
        } else if (widen && c == ' ') {
            // The space lies outside the run that starts at '!', so the offset above does not fit
            // it. Tabs and line feeds stay as they are.
            wide += "\u3000";
        } else {
            wide += c;
        }
    }
    return wide;
}

// Compares leading_number alone: it reads "5 0" as 50, while to_number rejects a blank inside a
// number.
TEST(NumberReaderProperties, BlanksAnywhereDoNotChangeTheReading) {
    std::mt19937_64 random(1);
    static constexpr std::string_view kBlanks = " \t\n";
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        std::string blanked = text;
        const std::size_t inserts = std::uniform_int_distribution<std::size_t>(1, 4)(random);
        for (std::size_t i = 0; i < inserts; ++i) {
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, blanked.size())(random);
            // Blanks are single bytes, so these places need no sorting, unlike those in
            // insert_some.
            blanked.insert(at, 1,
                           kBlanks[std::uniform_int_distribution<std::size_t>(0, 2)(random)]);
        }
        ASSERT_TRUE(same(leading_number(text), leading_number(blanked)))
            << '"' << text << "\" vs \"" << blanked << '"';
    }
}

TEST(NumberReaderProperties, WideBlanksAnywhereDoNotChangeTheReading) {
    std::mt19937_64 random(4);
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        const std::string blanked = insert_some(random, text, kWideBlanks);
        ASSERT_TRUE(same(leading_number(text), leading_number(blanked)))
            << '"' << text << "\" vs \"" << blanked << '"';
    }
}

// Both readers are compared, since an invisible character may stand even between a sign and its
// digit for to_number.
TEST(NumberReaderProperties, InvisiblesAnywhereChangeNeitherReading) {
    std::mt19937_64 random(5);
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        const std::string hidden = insert_some(random, text, kInvisibles);
        ASSERT_TRUE(same(leading_number(text), leading_number(hidden)))
            << '"' << text << "\" vs \"" << hidden << '"';
        ASSERT_TRUE(same(to_number(text), to_number(hidden)))
            << '"' << text << "\" vs \"" << hidden << '"';
    }
}

// The 'x' and ',' of the alphabet are widened too and must end the number just as their ASCII
// forms do.
TEST(NumberReaderProperties, FullWidthFormsReadAsTheirAsciiCounterparts) {
    std::mt19937_64 random(6);
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        const std::string wide = full_width(random, text);
        ASSERT_TRUE(same(leading_number(text), leading_number(wide)))
            << '"' << text << "\" vs \"" << wide << '"';
        ASSERT_TRUE(same(to_number(text), to_number(wide)))
            << '"' << text << "\" vs \"" << wide << '"';
    }
}

TEST(NumberReaderProperties, IdeographicFullStopsReadAsThePoint) {
    std::mt19937_64 random(8);
    static constexpr std::array<std::string_view, 3> kPoints = {"\u3002", "\uFF61", "\uFF0E"};
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        std::string stopped;
        for (const char c : text) {
            // Texts with several points stay in: the second one must end the number in whichever
            // form it is written.
            if (c == '.' && std::bernoulli_distribution(0.7)(random)) {
                stopped += pick_one(random, kPoints);
            } else {
                stopped += c;
            }
        }
        ASSERT_TRUE(same(leading_number(text), leading_number(stopped)))
            << '"' << text << "\" vs \"" << stopped << '"';
        ASSERT_TRUE(same(to_number(text), to_number(stopped)))
            << '"' << text << "\" vs \"" << stopped << '"';
    }
}

// Many samples are no whole number; for those the blanks must not turn a rejection into a value.
TEST(NumberReaderProperties, BlanksAroundAWholeNumberChangeNothing) {
    std::mt19937_64 random(7);
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        const std::string around = std::string(pick_one(random, kWideBlanks)) + text +
                                   std::string(pick_one(random, kWideBlanks));
        ASSERT_TRUE(same(to_number(text), to_number(around)))
            << '"' << text << "\" vs \"" << around << '"';
    }
}

TEST(NumberReaderProperties, ACharacterThatCannotContinueChangesNothing) {
    std::mt19937_64 random(2);
    // ASCII, non-ASCII characters that look like none of a number's (the
    // vertical presentation form of the ideographic full stop among them), and
    // ill-formed UTF-8: a lone lead byte, a stray continuation byte, an
    // overlong "5", an encoded surrogate, a truncated "５".
    static constexpr std::array<std::string_view, 16> kEnders = {
        "x",      ",",      "m",      ";",      "/",    "(",    "\r",       "é",
        "\u2212", "\uFE12", "\uFF0C", "\u1680", "\xE4", "\x80", "\xC0\xB5", "\xED\xA0\x80"};
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        for (const std::string_view ender : kEnders) {
            const std::string ended = text + std::string(ender);
            ASSERT_TRUE(same(leading_number(text), leading_number(ended)))
                << '"' << text << "\" + '" << ender << '\'';
            // The digits after the ender must stay unread; a reader that skipped the ender would
            // take them into the number.
            ASSERT_TRUE(same(leading_number(text), leading_number(ended + "99")))
                << '"' << text << "\" + '" << ender << "99'";
        }
        // EF BC begins a full-width digit, and the text stops before its third byte: nothing may
        // be read past the end or taken as a digit.
        ASSERT_TRUE(same(leading_number(text), leading_number(text + "\xEF\xBC")))
            << '"' << text << "\" + a truncated character";
    }
}

TEST(NumberReaderProperties, SeventeenSignificantDigitsReadBackExactly) {
    std::mt19937_64 random(3);
    for (int sample = 0; sample < kSamples; ++sample) {
        // Random bits spread the values over all exponents and both signs, subnormals included.
        // Infinities and NaNs turn up as well and are skipped, as they have no digits to read.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        // The longest output has 24 characters: sign, digit, point, 16 decimals, 'e', sign and
        // three exponent digits. The conversion therefore cannot run out of room.
        char buffer[64];
        // Precision 16 counts the digits after the point; with the one before it that makes 17,
        // enough to identify any finite double.
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16)
                .ptr;
        // to_chars writes no terminating null, so the string is built from both ends.
        const std::string text(buffer, end);
        ASSERT_TRUE(same(leading_number(text), value)) << text;
        const auto strict = to_number(text);
        ASSERT_TRUE(strict.has_value()) << text;
        ASSERT_TRUE(same(*strict, value)) << text;
    }
}

}  // namespace
}  // namespace velkaro
