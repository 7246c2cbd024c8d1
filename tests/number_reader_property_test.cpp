// SPDX-License-Identifier: MIT
// Properties of the number readers over many generated texts (fixed seeds,
// so a failure repeats).
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "tolerance/number_reader.h"

namespace velkaro {
namespace {

// Samples drawn by each test, which seeds its own generator, so one test's draws do not shift
// another's.
constexpr int kSamples = 20'000;

// Texts built from the characters a number is made of, plus some that end one.
std::string random_text(std::mt19937_64& random) {
    // Digits fill 16 of the 26 places, so many texts hold a number, yet signs, points and
    // exponents often land where they break one. Lengths run from 0 to 24, so the empty text
    // occurs too.
    static constexpr std::string_view kAlphabet = "0123456789012345.eE+- \t\nx,";
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) {
        c = kAlphabet[pick(random)];
    }
    return text;
}

// Compares bit patterns, which tells -0.0 from 0.0.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(NumberReaderProperties, BlanksAnywhereDoNotChangeTheReading) {
    std::mt19937_64 random(1);
    static constexpr std::string_view kBlanks = " \t\n";
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        std::string blanked = text;
        const std::size_t inserts = std::uniform_int_distribution<std::size_t>(1, 4)(random);
        for (std::size_t i = 0; i < inserts; ++i) {
            // The range includes the current size, so a blank may also go at the end. It is taken
            // anew each time because the text has grown.
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, blanked.size())(random);
            // The index range 0 to 2 must match the three characters of kBlanks.
            blanked.insert(at, 1,
                           kBlanks[std::uniform_int_distribution<std::size_t>(0, 2)(random)]);
        }
        ASSERT_TRUE(same(read_leading_number(text), read_leading_number(blanked)))
            << '"' << text << "\" vs \"" << blanked << '"';
    }
}

TEST(NumberReaderProperties, ACharacterThatCannotContinueChangesNothing) {
    std::mt19937_64 random(2);
    // The last one, 0xE4, opens a three-byte UTF-8 sequence that is never completed here, so it
    // stands for ill-formed text.
    static constexpr std::string_view kEnders = "x,m;/(\xE4";
    for (int sample = 0; sample < kSamples; ++sample) {
        const std::string text = random_text(random);
        for (const char ender : kEnders) {
            ASSERT_TRUE(same(read_leading_number(text), read_leading_number(text + ender)))
                << '"' << text << "\" + '" << ender << '\'';
            // Digits after the ender must not be picked up: "12x99" still reads as 12, and "1ex99"
            // as 1.
            ASSERT_TRUE(same(read_leading_number(text), read_leading_number(text + ender + "99")))
                << '"' << text << "\" + '" << ender << "99'";
        }
    }
}

TEST(NumberReaderProperties, SeventeenSignificantDigitsReadBackExactly) {
    std::mt19937_64 random(3);
    for (int sample = 0; sample < kSamples; ++sample) {
        // Random bits reach negative, subnormal and extreme values alike. Infinities and NaNs also
        // occur and are skipped, having no digits to read back.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        char buffer[64];
        // Precision 16 means 16 digits after the point and one before it, 17 in all, which is
        // enough to identify any double: 1.0 becomes "1.0000000000000000e+00". to_chars writes no
        // terminator, so the string is built from the two pointers.
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16)
                .ptr;
        const std::string text(buffer, end);
        ASSERT_TRUE(same(read_leading_number(text), value)) << text;
        const auto strict = to_number(text);
        ASSERT_TRUE(strict.has_value()) << text;
        ASSERT_TRUE(same(*strict, value)) << text;
    }
}

}  // namespace
}  // namespace velkaro
