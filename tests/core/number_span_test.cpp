// SPDX-License-Identifier: MIT
// Which characters a double-click selects as one number: what a query reads.
#include "tolerance/number_span.h"

#include "tolerance/number_reader.h"

#include <gtest/gtest.h>

#include "row_name.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {
namespace {

struct SpanCase : testing_support::NamedRow {
    std::u16string_view marked;  // the text with "|" at the position
    std::u16string_view number;  // the span's text; empty: no number there
};

class NumberSpan : public testing::TestWithParam<SpanCase> {};

// "|" is no number character, so it never changes what is found.
TEST_P(NumberSpan, IsTheWholeNumberAtThePosition) {
    const std::u16string_view marked = GetParam().marked;
    const std::size_t position = marked.find(u'|');
    std::u16string text(marked);
    text.erase(position, 1);
    const auto span = number_span(text, position);
    const std::u16string found =
        span ? text.substr(span->begin, span->end - span->begin) : std::u16string();
    EXPECT_EQ(found, GetParam().number);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberSpan,
    testing::Values(
        SpanCase{{"InsideAFraction"}, u"0.0|12", u"0.012"},
        SpanCase{{"AtTheStart"}, u"|0.012", u"0.012"},
        SpanCase{{"AtTheEnd"}, u"0.012|", u"0.012"},
        SpanCase{{"BeforeThePoint"}, u"0|.0005", u"0.0005"},
        SpanCase{{"EveryDigit"}, u"01234|56789", u"0123456789"},
        SpanCase{{"EveryFullWidthDigit"}, u"０１２３４|５６７８９", u"０１２３４５６７８９"},
        SpanCase{{"NeighboursOfTheDigitsEndIt"}, u"/1|2:", u"12"},
        SpanCase{{"NineBeginsIt"}, u"x9|5", u"95"},
        SpanCase{{"ColonBeforeIt"}, u":|5", u"5"},
        SpanCase{{"NeighboursOfTheFullWidthDigitsEndIt"}, u"／１|２：", u"１２"},
        SpanCase{{"InTheExponent"}, u"1.5e|3", u"1.5e3"},
        SpanCase{{"SignedExponent"}, u"-1.5E+|3", u"-1.5E+3"},
        SpanCase{{"ExponentAfterThePoint"}, u"5.e|3", u"5.e3"},
        SpanCase{{"ExponentThenUnit"}, u"2.5e-1|0mm", u"2.5e-10"},
        SpanCase{{"SecondExponentEndsIt"}, u"1e5e|3", u"3"},
        SpanCase{{"IdeographicFullStop"}, u"１０。|５", u"１０。５"},
        SpanCase{{"HalfWidthIdeographicFullStop"}, u"１０｡５|", u"１０｡５"},
        SpanCase{{"FullWidthNumber"}, u"－１．５ｅ＋|３", u"－１．５ｅ＋３"},
        SpanCase{{"NumberAmongWords"}, u"L=4|0.5mm", u"40.5"},
        SpanCase{{"UnitAfter"}, u"40.5|mm", u"40.5"},
        // Blanks inside a number are read as nothing, so they are selected with it.
        SpanCase{{"BlankInsideAfterIt"}, u"50 |7", u"50 7"},
        SpanCase{{"BlankInsideBeforeIt"}, u"50| 7", u"50 7"},
        SpanCase{{"WideBlankInside"}, u"5\u3000|0", u"5\u30000"},
        SpanCase{{"BlanksInTheExponent"}, u"1 e - |2", u"1 e - 2"},
        SpanCase{{"BlankAfterANumberHasWidth"}, u"5 |x", u""},
        SpanCase{{"CarriageReturnEndsIt"}, u"1\r|2", u"2"},
        SpanCase{{"ControlBelowTabEndsIt"}, u"5\b|0", u"0"},
        SpanCase{{"SecondPointEndsIt"}, u"12.|5.3", u"12.5"},
        SpanCase{{"AfterTheSecondPoint"}, u"12.5.|3", u".3"},
        SpanCase{{"TheNextNumberCountsFirst"}, u"12.5|.3", u".3"},
        SpanCase{{"DashBeforeIt"}, u"40-5|0", u"50"},
        SpanCase{{"DashAfterIt"}, u"4|0-50", u"40"},
        SpanCase{{"DashAfterABlank"}, u"40 -|50", u"50"},
        SpanCase{{"DashAfterAPoint"}, u"1.-|5", u"5"},
        SpanCase{{"SignAfterALetter"}, u"x-|5", u"-5"},
        SpanCase{{"SignAfterALetterAfterANumber"}, u"5x-|3", u"-3"},
        // Characters whose low byte or unit alone would be a digit or a blank are neither.
        SpanCase{{"SignAfterTheLowByteOfABlank"}, u"5\u0120-|3", u"-3"},
        SpanCase{{"BesideTheLowByteOfADigit"}, u"5|\u4E35", u"5"},
        SpanCase{{"BesideTheLowUnitOfADigit"}, u"5|\U00010030", u"5"},
        SpanCase{{"SecondSign"}, u"--|5", u"5"},
        SpanCase{{"IncompleteExponent"}, u"1|e", u"1"},
        SpanCase{{"IncompleteSignedExponent"}, u"1e+|x", u""},
        SpanCase{{"LetterBeforeDigits"}, u"e|5", u"5"},
        SpanCase{{"WordBeforeDigits"}, u"one|50", u"50"},
        SpanCase{{"AfterAWord"}, u"hello|", u""},
        SpanCase{{"InAWord"}, u"h|ello", u""},
        SpanCase{{"LoneSign"}, u"-|", u""},
        SpanCase{{"LonePoint"}, u".|", u""},
        SpanCase{{"SignPointLetter"}, u"-.|e", u""},
        SpanCase{{"Empty"}, u"|", u""},
        SpanCase{{"Ideographs"}, u"中|文", u""},
        SpanCase{{"InvisibleInside"}, u"1\u200B0|00", u"1\u200B000"},
        SpanCase{{"InvisiblesAtTheEndsAreLeftOut"}, u"\u200B|50\u200B", u"50"},
        SpanCase{{"BesideAnInvisibleBeforeIt"}, u"x|\u200B1", u"1"},
        SpanCase{{"BesideAnInvisibleAfterIt"}, u"1\u200B|x", u"1"},
        SpanCase{{"OnlyInvisibles"}, u"\u200B|\u200B", u""},
        SpanCase{{"InvisibleBeforeASign"}, u"x\u200B-|5", u"-5"},
        SpanCase{{"InvisibleAfterASign"}, u"-\u200B|5", u"-\u200B5"},
        SpanCase{{"InvisibleBeforeADash"}, u"5\u200B-|5", u"5"},
        SpanCase{{"BesideAnInvisibleBeforeADash"}, u"5\u200B|-5", u"5"},
        SpanCase{{"FirstTagCharacterInside"}, u"5\U000E0020|0", u"5\U000E00200"},
        // Neighbours of the pair below and above the surrogates' units.
        SpanCase{{"BesideATagCharacterAfterIt"}, u"1\U000E0020|x", u"1"},
        SpanCase{{"BesideATagCharacterBeforeIt"}, u"x|\U000E00201", u"1"},
        SpanCase{{"BesideATagCharacterAmongFullWidthForms"}, u"１\U000E0020|ｘｘｘ", u"１"},
        SpanCase{{"LastTagCharacterInside"}, u"5\U000E007F|0", u"5\U000E007F0"},
        SpanCase{{"BelowTheTagCharactersEndsIt"}, u"5\U000E001F|0", u"0"},
        SpanCase{{"AboveTheTagCharactersEndsIt"}, u"5\U000E0080|0", u"0"},
        SpanCase{{"EmojiEndsIt"}, u"5\U0001F600|0", u"0"},
        SpanCase{{"LoneHighSurrogateEndsIt"}, u"5\xD800|0", u"0"},
        SpanCase{{"LoneHighSurrogateBeforeIt"}, u"\xD800|5", u"5"},
        SpanCase{{"LoneLowSurrogateAfterIt"}, u"5|\xDC00", u"5"},
        SpanCase{{"BesideALoneLowSurrogate"}, u"5\xDC00|", u""},
        SpanCase{{"LoneLowSurrogateAfterAnInvisible"}, u"1\uFEFF\xDC00|", u""},
        SpanCase{{"ReversedPairEndsIt"}, u"5\xDC00\xD800|0", u"0"}),
    testing_support::RowName{});
// clang-format on

// A UTF-16 text as UTF-8, with the byte offset of each unit; a lone
// surrogate as its three bytes, which no UTF-8 decoder takes for a character.
struct Utf8 {
    std::string text;
    std::vector<std::size_t> offsets;  // of each unit, and of the end
};

Utf8 utf8_of(std::u16string_view text) {
    Utf8 out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.offsets.push_back(out.text.size());
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10U) + (char32_t{text[i + 1]} - 0xDC00);
            out.offsets.push_back(out.text.size());
            ++i;
        }
        const auto byte = [&out](char32_t b) { out.text.push_back(static_cast<char>(b)); };
        if (c < 0x80) {
            byte(c);
        } else if (c < 0x800) {
            byte(0xC0 | (c >> 6U));
            byte(0x80 | (c & 0x3FU));
        } else if (c < 0x10000) {
            byte(0xE0 | (c >> 12U));
            byte(0x80 | ((c >> 6U) & 0x3FU));
            byte(0x80 | (c & 0x3FU));
        } else {
            byte(0xF0 | (c >> 18U));
            byte(0x80 | ((c >> 12U) & 0x3FU));
            byte(0x80 | ((c >> 6U) & 0x3FU));
            byte(0x80 | (c & 0x3FU));
        }
    }
    out.offsets.push_back(out.text.size());
    return out;
}

std::size_t unit_at(const Utf8& utf8, std::size_t offset) {
    return static_cast<std::size_t>(std::find(utf8.offsets.begin(), utf8.offsets.end(), offset) -
                                    utf8.offsets.begin());
}

// Every text of up to five characters from a small alphabet, at every
// position. A span touches the position (or is beyond characters of no width
// only), does not begin or end with an invisible character, is the same from
// every position inside it, and is one number as the main parameter is read:
// read from its start, exactly its characters. The leading number is
// selected exactly as a query reads it. And where nothing is found, no digit
// stands beside the position.
TEST(NumberSpanProperties, IsOneNumberAsReadFromEveryPositionInIt) {
    constexpr std::u16string_view kAlphabet = u"1.e-+x \u200B\u3002\xD800\xDC00";
    const auto invisible = [](char16_t c) { return c == u'\u200B'; };
    std::u16string text;
    const auto check = [&] {
        const Utf8 utf8 = utf8_of(text);
        if (const auto leading = read_leading_number(utf8.text)) {
            const std::size_t begin = unit_at(utf8, leading->begin);
            ASSERT_EQ(number_span(text, begin), (TextSpan{begin, unit_at(utf8, leading->end)}));
        }
        for (std::size_t position = 0; position <= text.size(); ++position) {
            const auto span = number_span(text, position);
            std::size_t after = position;
            while (after < text.size() && invisible(text[after])) {
                ++after;
            }
            std::size_t before = position;
            while (before > 0 && invisible(text[before - 1])) {
                --before;
            }
            if (!span) {
                ASSERT_FALSE(after < text.size() && text[after] == u'1');
                ASSERT_FALSE(before > 0 && text[before - 1] == u'1');
                continue;
            }
            ASSERT_LT(span->begin, span->end);
            ASSERT_LE(span->end, text.size());
            ASSERT_TRUE((span->begin <= after && after < span->end) ||
                        (span->begin < before && before <= span->end));
            const std::u16string_view found =
                std::u16string_view(text).substr(span->begin, span->end - span->begin);
            ASSERT_FALSE(invisible(found.front()));
            ASSERT_FALSE(invisible(found.back()));
            const auto read = read_leading_number(utf8.text.substr(utf8.offsets[span->begin]));
            ASSERT_TRUE(read.has_value());
            ASSERT_EQ(read->begin, 0U);
            ASSERT_EQ(read->end, utf8.offsets[span->end] - utf8.offsets[span->begin]);
            for (std::size_t inside = span->begin + 1; inside < span->end; ++inside) {
                ASSERT_EQ(number_span(text, inside), span);
            }
        }
    };
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) {
            combinations *= kAlphabet.size();
        }
        for (std::size_t n = 0; n < combinations; ++n) {
            text.clear();
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= kAlphabet.size()) {
                text += kAlphabet[rest % kAlphabet.size()];
            }
            check();
            if (HasFatalFailure()) {
                FAIL() << "in " << testing::PrintToString(text);
            }
        }
    }
}

TEST(NumberSpan, TakesAnyPosition) {
    EXPECT_EQ(number_span(u"12x34", 99), (TextSpan{3, 5}));
    EXPECT_EQ(number_span(u"", 0), std::nullopt);
}

}  // namespace
}  // namespace velkaro
