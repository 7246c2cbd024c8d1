// SPDX-License-Identifier: MIT
// Which characters a double-click selects as one number.
#include "tolerance/number_span.h"

#include <gtest/gtest.h>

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

TEST(NumberSpan, TakesAnyPosition) {
    EXPECT_EQ(number_span(u"12 34", 99), (TextSpan{3, 5}));
    EXPECT_EQ(number_span(u"", 0), std::nullopt);
}

}  // namespace
}  // namespace velkaro
