// SPDX-License-Identifier: MIT
// Which characters a double-click selects as one number.
#include "tolerance/number_span.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace velkaro {
namespace {

struct Case {
    std::u16string_view marked;  // the text with "|" at the position
    std::u16string_view number;  // the span's text; empty: no number there
};

// "|" is no number character, so it never changes what is found.
constexpr Case kCases[] = {
    {u"0.0|12", u"0.012"},
    {u"|0.012", u"0.012"},
    {u"0.012|", u"0.012"},
    {u"0|.0005", u"0.0005"},
    {u"1.5e|3", u"1.5e3"},
    {u"-1.5E+|3", u"-1.5E+3"},
    {u"2.5e-1|0mm", u"2.5e-10"},
    {u"１０。|５", u"１０。５"},
    {u"１０｡５|", u"１０｡５"},
    {u"－１．５ｅ＋|３", u"－１．５ｅ＋３"},
    {u"L=4|0.5mm", u"40.5"},
    {u"40.5|mm", u"40.5"},
    {u"50 |7", u"7"},
    {u"50| 7", u"50"},
    {u"40-5|0", u"50"},
    {u"4|0-50", u"40"},
    {u"x-|5", u"-5"},
    {u"--|5", u"5"},
    {u"1|e", u"1"},
    {u"1e+|x", u""},
    {u"e|5", u"5"},
    {u"one|50", u"50"},
    {u"hello|", u""},
    {u"h|ello", u""},
    {u"-|", u""},
    {u".|", u""},
    {u"-.|e", u""},
    {u"|", u""},
    {u"中|文", u""},
    {u"1\u200B0|00", u"1\u200B000"},
    {u"\u200B|50\u200B", u"50"},
    {u"x|\u200B1", u"1"},
    {u"1\u200B|x", u"1"},
    {u"\u200B|\u200B", u""},
    {u"5\U000E0020|0", u"5\U000E00200"},
    {u"5\U0001F600|0", u"0"},
    {u"5\xD800|0", u"0"},
};

TEST(NumberSpan, IsTheWholeNumberAtThePosition) {
    for (const Case& c : kCases) {
        const std::size_t position = c.marked.find(u'|');
        std::u16string text(c.marked);
        text.erase(position, 1);
        const auto span = number_span(text, position);
        const std::u16string found =
            span ? text.substr(span->begin, span->end - span->begin) : std::u16string();
        EXPECT_EQ(found, c.number) << "case " << (&c - kCases);
    }
}

// Every text of up to five characters from a small alphabet, at every
// position: a span touches the position (or is beyond characters of no
// width only), holds a digit, does not begin or
// end with an invisible character, and is the same span from every
// position inside it.
TEST(NumberSpan, IsOneWordFromEveryPositionInIt) {
    constexpr std::u16string_view kAlphabet = u"1.e-+x\u200B\u3002\xD800\xDC00";
    std::u16string text;
    const auto check = [&text] {
        for (std::size_t position = 0; position <= text.size(); ++position) {
            const auto span = number_span(text, position);
            if (!span) {
                continue;
            }
            ASSERT_LT(span->begin, span->end);
            ASSERT_LE(span->end, text.size());
            // Between the position and the span only characters of no width.
            for (std::size_t i = std::min(position, span->begin); i < span->begin; ++i) {
                ASSERT_EQ(text[i], u'\u200B');
            }
            for (std::size_t i = span->end; i < position; ++i) {
                ASSERT_EQ(text[i], u'\u200B');
            }
            const std::u16string_view found =
                std::u16string_view(text).substr(span->begin, span->end - span->begin);
            ASSERT_NE(found.find(u'1'), std::u16string_view::npos);
            ASSERT_NE(found.front(), u'\u200B');
            ASSERT_NE(found.back(), u'\u200B');
            for (std::size_t inside = span->begin + 1; inside < span->end; ++inside) {
                ASSERT_EQ(number_span(text, inside), span);
            }
        }
    };
    std::size_t count = 0;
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
            ++count;
        }
    }
    EXPECT_GT(count, 100'000U);
}

TEST(NumberSpan, TakesAnyPosition) {
    EXPECT_EQ(number_span(u"12 34", 99), (TextSpan{3, 5}));
    EXPECT_EQ(number_span(u"", 0), std::nullopt);
}

}  // namespace
}  // namespace velkaro
