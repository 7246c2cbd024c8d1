// SPDX-License-Identifier: MIT
#include "tolerance/number_reader.h"

#include "tolerance/unicode_text.h"

#include <gtest/gtest.h>

#include "row_name.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace velkaro {
namespace {

// Checks the way from typed text to the float used for a look-up. The lenient reader takes the
// number at the start of a text and tells where it ends, the strict one accepts a text only if all
// of it is one number, and narrow_to_float rounds a double to the nearest float. Both readers take
// full-width digits and ideographic full stops as they look, pass over invisible characters, and
// give infinity rather than no value when a number is too large. Further tests cover very long
// texts, a locale with a decimal comma, and texts cut inside a character.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The expected result of the lenient reader for one text. An out-of-range number is still a
// number: "1e309" gives infinity and "1e-400" gives zero, not none.
struct LenientCase : testing_support::NamedRow {
    // Its length is its own, so a NUL can stand inside it, as in the three characters 5, NUL, 0,
    // where the number ends at the NUL.
    std::string text;
    // None and zero are different results: "0mm" gives 0, "mm0" gives none.
    std::optional<double> value;  // none: the text has no leading number
};

// Serves two sets of rows, plain and Unicode. The plain TESTs further down may share its name,
// because the rows are registered with the prefix Texts/ or UnicodeTexts/.
class ReadLeadingNumber : public testing::TestWithParam<LenientCase> {};

// Blanks, tabs and line feeds are skipped even inside a number, so "5 0" is 50 and "1 e - 2" is
// 0.01, but a carriage return ends it. An exponent without digits is left unread: "7e+x" gives 7.
// A second point ends the number, so "1.2.3" gives 1.2.
TEST_P(ReadLeadingNumber, ReadsTheLeadingNumber) {
    const std::optional<double> value = leading_number(GetParam().text);
    // The optionals are compared whole, so none does not pass for 0.0. The quotes in the message
    // make blanks at either end visible.
    EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
    // -0.0 equals 0.0, so the line above cannot tell them apart; "-0" and "-1e-400" must keep
    // their sign. None is taken as positive zero on both sides.
    EXPECT_EQ(std::signbit(value.value_or(0.0)), std::signbit(GetParam().value.value_or(0.0)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLeadingNumber,
    testing::Values(
        LenientCase{{"Plain"}, "50", 50.0},
        LenientCase{{"Zero"}, "0", 0.0},
        LenientCase{{"ZeroWithUnit"}, "0mm", 0.0},
        LenientCase{{"DigitsAfterLetters"}, "mm0", std::nullopt},
        LenientCase{{"SignAndPoint"}, "-.", std::nullopt},
        LenientCase{{"Unit"}, "50mm", 50.0},
        LenientCase{{"CommaEndsIt"}, "1,000", 1.0},
        LenientCase{{"InnerBlank"}, "5 0", 50.0},
        LenientCase{{"TabsAndLineFeeds"}, "\t1\n2 .\t5", 12.5},
        LenientCase{{"CarriageReturnEndsIt"}, "1\r2", 1.0},
        LenientCase{{"ControlBelowTabEndsIt"}, "5\b0", 5.0},
        LenientCase{{"NulEndsIt"}, std::string("5\0" "0", 3), 5.0},
        LenientCase{{"Exponent"}, "1e3", 1000.0},
        LenientCase{{"CapitalExponent"}, "2.5E+2", 250.0},
        LenientCase{{"NegativeExponent"}, "5e-1", 0.5},
        LenientCase{{"BlanksInExponent"}, "1 e - 2", 0.01},
        LenientCase{{"ExponentWithoutDigits"}, "7e", 7.0},
        LenientCase{{"ExponentSignWithoutDigits"}, "7e+x", 7.0},
        LenientCase{{"OtherExponentLetter"}, "1d3", 1.0},
        LenientCase{{"Empty"}, "", std::nullopt},
        LenientCase{{"Letters"}, "abc", std::nullopt},
        LenientCase{{"Negative"}, "-5", -5.0},
        LenientCase{{"Plus"}, "+5", 5.0},
        LenientCase{{"SignThenBlank"}, "- 5", -5.0},
        LenientCase{{"LoneSign"}, "-", std::nullopt},
        LenientCase{{"DoubleSign"}, "--5", std::nullopt},
        LenientCase{{"LonePoint"}, ".", std::nullopt},
        LenientCase{{"LeadingPoint"}, ".5", 0.5},
        LenientCase{{"TrailingPoint"}, "5.", 5.0},
        LenientCase{{"SecondPointEndsIt"}, "1.2.3", 1.2},
        LenientCase{{"LeadingZero"}, "07", 7.0},
        LenientCase{{"NoHexPrefix"}, "0x1A", 0.0},
        LenientCase{{"NoInfinity"}, "inf", std::nullopt},
        LenientCase{{"NoNaN"}, "nan", std::nullopt},
        LenientCase{{"NegativeZero"}, "-0", -0.0},
        LenientCase{{"BeyondDouble"}, "1e309", kInf},
        LenientCase{{"BeyondDoubleNegative"}, "-1e400", -kInf},
        LenientCase{{"HugeExponent"}, "1e99999999999999999999999", kInf},
        LenientCase{{"ExponentBeyond32Bits"}, "1e2147483648", kInf},
        LenientCase{{"HugeNegativeExponent"}, "1e-99999999999999999999999", 0.0},
        LenientCase{{"BelowDouble"}, "1e-400", 0.0},
        LenientCase{{"Subnormal"}, "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        LenientCase{{"BelowDoubleNegative"}, "-1e-400", -0.0},
        LenientCase{{"ZeroWithHugeExponent"}, "0e99999", 0.0},
        LenientCase{{"ManyIntegerDigits"}, "1" + std::string(400, '0'), kInf},
        LenientCase{{"ManyFractionZeros"}, "0." + std::string(400, '0') + "1", 0.0},
        LenientCase{{"ExponentOutweighsDigits"}, "1" + std::string(400, '0') + "e-398", 100.0},
        // Out of range, the order of magnitude tells infinity from zero: leading zeros count
        // nothing, zeros after the point one down each, digits after the point nothing.
        LenientCase{{"LeadingZerosThenBeyondDouble"}, std::string(400, '0') + "1e309", kInf},
        LenientCase{{"FractionZerosThenBelowDouble"}, "0." + std::string(600, '0') + "1e200", 0.0},
        LenientCase{{"FractionDigitsThenBeyondDouble"}, "9." + std::string(400, '9') + "e308", kInf},
        LenientCase{{"IntegerDigitsOutweighExponent"}, "1" + std::string(400, '0') + "e-90", kInf},
        LenientCase{{"ExponentOutweighsFractionZeros"}, "0." + std::string(400, '0') + "1e720", kInf},
        LenientCase{{"MultiDigitExponentBeyondDouble"}, "2e309", kInf},
        LenientCase{{"MultiDigitExponentBelowDouble"}, "2e-330", 0.0},
        LenientCase{{"LeadingZerosThenBelowDouble"}, std::string(400, '0') + "1e-330", 0.0},
        LenientCase{{"ZerosAfterAFractionDigitThenBeyondDouble"}, "0.1" + std::string(400, '0') + "e310", kInf},
        LenientCase{{"FractionDigitsThenBelowDouble"}, "0." + std::string(350, '0') + std::string(400, '1'), 0.0},
        LenientCase{{"IntegerDigitsThenBelowDouble"}, std::string(400, '1') + "e-790", 0.0},
        LenientCase{{"LongExponentOutweighsManyDigits"}, std::string(1500, '1') + "e-2000", 0.0},
        LenientCase{{"ManyDigitsOutweighALongExponent"}, std::string(2500, '1') + "e-2000", kInf},
        LenientCase{{"NegativeExponentOfManyDigits"}, "1e-" + std::string(30, '9'), 0.0},
        LenientCase{{"PositiveExponentSign"}, "1e+309", kInf},
        LenientCase{{"CapitalExponentBeyondDouble"}, "1E309", kInf}),
    testing_support::RowName{});
// clang-format on

// Texts are read as they look; ill-formed UTF-8 cannot continue a number.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UnicodeTexts, ReadLeadingNumber,
    testing::Values(
        LenientCase{{"FullWidthDigitAfterAscii"}, "5\uFF10", 50.0},
        LenientCase{{"FullWidthNumber"}, "－１２．５Ｅ＋１", -125.0},
        LenientCase{{"FullWidthLetterEndsIt"}, "１ｄ３", 1.0},
        LenientCase{{"IdeographicFullStop"}, "１０。５", 10.5},
        LenientCase{{"HalfWidthIdeographicFullStop"}, "10\uFF615", 10.5},
        LenientCase{{"LeadingIdeographicFullStop"}, "。５", 0.5},
        LenientCase{{"LoneIdeographicFullStop"}, "。", std::nullopt},
        LenientCase{{"FullStopAfterPointEndsIt"}, "1.2。3", 1.2},
        LenientCase{{"FullStopInExponentEndsIt"}, "1e1。5", 10.0},
        LenientCase{{"VerticalFullStopEndsIt"}, "1\uFE125", 1.0},
        LenientCase{{"SmallFullStopEndsIt"}, "1\uFE525", 1.0},
        LenientCase{{"InvisiblesAnywhere"}, "\u200E-\u200B1\u00AD.\u20605e\uFEFF+\u034F1", -15.0},
        LenientCase{{"InvisibleBeyondTheBasicPlane"}, "1\U000E00010", 10.0},
        LenientCase{{"WideBlanksAnywhere"}, "\u00A01\u20002\u200A.\u202F5\u205Fe\u30001", 125.0},
        LenientCase{{"OtherSpaceEndsIt"}, "1\u16802", 1.0},
        LenientCase{{"LineSeparatorEndsIt"}, "1\u20282", 1.0},
        LenientCase{{"MinusSignIsNoSign"}, "\u22125", std::nullopt},
        LenientCase{{"ArabicIndicDigitEndsIt"}, "1\u0662", 1.0},
        // Characters whose low byte or unit alone would be a digit or a blank are neither.
        LenientCase{{"LowByteOfADigitEndsIt"}, "5\u4E35", 5.0},
        LenientCase{{"LowByteOfABlankEndsIt"}, "5\u0120" "0", 5.0},
        LenientCase{{"LowUnitOfADigitEndsIt"}, "5\U00010030", 5.0},
        LenientCase{{"LowUnitOfAWideBlankEndsIt"}, "5\U00013000" "0", 5.0},
        LenientCase{{"LoneContinuationByte"}, "5\x80" "0", 5.0},
        LenientCase{{"OverlongDigit"}, "5\xC0\xB0", 5.0},
        LenientCase{{"OverlongFullWidthDigit"}, "5\xF0\x8F\xBC\x90", 5.0},
        LenientCase{{"EncodedSurrogate"}, "5\xED\xA0\x80" "0", 5.0},
        LenientCase{{"BeyondUnicode"}, "5\xF4\x90\x80\x80" "0", 5.0},
        LenientCase{{"TruncatedAtTheEnd"}, "5\xEF\xBC", 5.0},
        LenientCase{{"TruncatedBeforeADigit"}, "5\xEF\xBC" "0", 5.0},
        LenientCase{{"IllFormedFirst"}, "\xFF" "50", std::nullopt},
        LenientCase{{"OnlyInvisibleAndWideBlank"}, "\u200B\u00A0", std::nullopt}),
    testing_support::RowName{});
// clang-format on

TEST(ReadLeadingNumber, LongTexts) {
    // Leading zeros add nothing to the magnitude, however many there are.
    EXPECT_EQ(leading_number(std::string(100'000, '0') + "50"), 50.0);
    // The cut-off after 100,000 digits is far smaller than half a step between doubles, so the
    // correctly rounded result is the same double as 1.0 / 3.0.
    EXPECT_EQ(leading_number("0." + std::string(100'000, '3')), 1.0 / 3.0);
    // Too many integer digits overflow to infinity even without an exponent.
    EXPECT_EQ(leading_number(std::string(100'000, '9')), kInf);
    EXPECT_EQ(leading_number(std::string(100'000, ' ') + "7"), 7.0);
    // Each U+200B takes three bytes, so the loop builds 90,000 bytes that hold no visible
    // character.
    std::string invisibles;
    for (int i = 0; i < 30'000; ++i) {
        invisibles += "\u200B";
    }
    // The invisibles are passed over both before the number and between its digits.
    EXPECT_EQ(leading_number(invisibles + "5" + invisibles + "0"), 50.0);
}

// Where the number stands and whether digits follow it unread: the
// explanation quotes both parts.
struct PlacedCase : testing_support::NamedRow {
    std::string text;
    // Not optional, unlike the value of a LenientCase: each of these rows starts with a number.
    double value;
    // The number as spelled in the text. Blanks and invisibles before it are left out, those
    // between its characters stay: " \t5 0 mm " gives "5 0".
    std::string read;
    // Everything from the end of the number on, blanks included. An incomplete exponent belongs
    // here: "1e+x5" is read as "1" and leaves "e+x5".
    std::string rest;
    // True if an ASCII or full-width digit stands anywhere in the rest, not just at its start: "
    // mm7" counts. This tells "40,5", where part of a number may be lost, from "50mm". Digits of
    // other scripts do not count.
    bool digits_after;
};

// A fixture of its own, because a parameterized fixture is tied to one row type.
class ReadLeadingNumberPlaced : public testing::TestWithParam<PlacedCase> {};

// For "-2.5e-1 mm7" the number begins at 0 and ends at 7, leaving " mm7". With an invisible U+200B
// before "50" it begins at 3 and ends at 5, since positions count bytes.
TEST_P(ReadLeadingNumberPlaced, TellsWhereTheNumberEnds) {
    const auto& row = GetParam();
    const auto number = read_leading_number(row.text);
    // ASSERT rather than EXPECT: the test must stop here before an empty optional is dereferenced
    // below.
    ASSERT_TRUE(number.has_value());
    // The reader returns the full double: 0.1 is not yet narrowed to float.
    EXPECT_EQ(number->value, row.value);
    // substr wants a length, hence the difference. The positions must fall between characters:
    // "４０" is six bytes long.
    EXPECT_EQ(row.text.substr(number->begin, number->end - number->begin), row.read);
    // If the number fills the text, its end equals the size and substr gives an empty text; an end
    // beyond that would throw.
    EXPECT_EQ(row.text.substr(number->end), row.rest);
    EXPECT_EQ(number->digits_after, row.digits_after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLeadingNumberPlaced,
    testing::Values(
        PlacedCase{{"Whole"}, "50", 50.0, "50", "", false},
        PlacedCase{{"NotExactInFloat"}, "0.1mm", 0.1, "0.1", "mm", false},
        PlacedCase{{"Unit"}, "50mm", 50.0, "50", "mm", false},
        PlacedCase{{"DecimalComma"}, "40,5", 40.0, "40", ",5", true},
        PlacedCase{{"ThousandsComma"}, "1,000", 1.0, "1", ",000", true},
        PlacedCase{{"SecondPoint"}, "12.5.3", 12.5, "12.5", ".3", true},
        PlacedCase{{"BlanksAroundAndInside"}, " \t5 0 mm ", 50.0, "5 0", " mm ", false},
        PlacedCase{{"InvisibleFirst"}, "\u200B50", 50.0, "50", "", false},
        PlacedCase{{"IncompleteExponentThenDigits"}, "1e+x5", 1.0, "1", "e+x5", true},
        PlacedCase{{"FullWidth"}, "４０，５", 40.0, "４０", "，５", true},
        PlacedCase{{"DigitAfterAnInvisible"}, "5x\u200B7", 5.0, "5", "x\u200B7", true},
        PlacedCase{{"OtherScriptsDigitsAreNone"}, "5x\u0662", 5.0, "5", "x\u0662", false},
        PlacedCase{{"LowByteOfADigitIsNone"}, "5x\u4E35", 5.0, "5", "x\u4E35", false},
        PlacedCase{{"NineAfter"}, "5x9", 5.0, "5", "x9", true},
        PlacedCase{{"ColonAndSlashAreNoDigits"}, "5x/:", 5.0, "5", "x/:", false},
        PlacedCase{{"FullWidthNineAfter"}, "5x\uFF19", 5.0, "5", "x\uFF19", true},
        PlacedCase{{"SignedWithExponent"}, "-2.5e-1 mm7", -0.25, "-2.5e-1", " mm7", true},
        PlacedCase{{"InvisibleAfterTheExponent"}, "1e1\u200Bx5", 10.0, "1e1", "\u200Bx5", true}),
    testing_support::RowName{});
// clang-format on

// The user's locale must not change what "." means.
TEST(ReadLeadingNumber, IgnoresTheProcessLocale) {
    // German_Germany.1252 is the Windows C runtime's name for de_DE.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "German_Germany.1252") == nullptr) {
        // A failed setlocale leaves the locale as it was, so nothing has to be restored before
        // skipping.
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // Under a decimal comma a locale-bound conversion would stop at the point and give 2. These
    // checks are EXPECTs so that a failure still reaches the last line, which sets the locale back
    // for the tests that follow in the same process.
    EXPECT_EQ(leading_number("2.5"), 2.5);
    // The opposite case: the locale would take the comma as decimal and give 2.5, but here it has
    // to end the number.
    EXPECT_EQ(leading_number("2,5"), 2.0);
    // The strict reader has to hold to the point as well; stopping there would leave text over and
    // give none.
    EXPECT_EQ(to_number("2.5"), 2.5);
    std::setlocale(LC_ALL, "C");
}

// A text cut in the middle of a character, where the bytes after the cut
// would complete it: the decoder and the reader stop at the cut.
TEST(DecodeFirst, StopsWhereACutTextEnds) {
    // The characters start at bytes 0, 4, 7 and 9. Cutting views out of one text leaves the
    // missing bytes in memory right behind each cut, so a decoder that reads too far would find a
    // complete character and fail the test.
    const std::string_view whole = "\U0001F600\u4E2D\u00E9\uFF10";  // 4, 3, 2 and 3 bytes
    struct Cut {
        // The byte at which the character starts.
        std::size_t at;
        // How many of its bytes are kept, fewer than it needs.
        std::size_t size;
    };
    // Every incomplete length of the first three characters: 1 to 3 bytes of four, 1 and 2 of
    // three, 1 of two.
    for (const auto [at, size] :
         {Cut{0, 1}, Cut{0, 2}, Cut{0, 3}, Cut{4, 1}, Cut{4, 2}, Cut{7, 1}}) {
        const unicode::Decoded decoded = unicode::decode_first(whole.substr(at, size));
        EXPECT_EQ(decoded.code_point, unicode::kIllFormed) << at << '+' << size;
        // The cut piece is consumed as one ill-formed unit: three bytes left of four give length
        // 3, neither 1 nor 4.
        EXPECT_EQ(decoded.length, size) << at << '+' << size;
    }
    // The "2" lies directly behind the view and must not be read.
    EXPECT_EQ(leading_number(std::string_view("12", 1)), 1.0);
    // Four bytes: the ASCII digit, then three for the full-width zero.
    const std::string_view fifty = "5\uFF10";  // "5０"
    // Uncut, the text reads as 50, which shows that the next two results come from the cut alone.
    EXPECT_EQ(leading_number(fifty), 50.0);
    // Two of the zero's three bytes remain. They cannot continue the number, so the lenient reader
    // keeps the 5 before them.
    EXPECT_EQ(leading_number(fifty.substr(0, 3)), 5.0);
    // The strict reader rejects the same text, because the broken bytes are left over.
    EXPECT_EQ(to_number(fifty.substr(0, 3)), std::nullopt);
}

// The expected result of the strict reader, where none means that the text as a whole is not one
// number.
struct StrictCase : testing_support::NamedRow {
    // Sized like the lenient texts, so that "7" followed by a NUL can be given and must be
    // rejected.
    std::string text;
    // Where the lenient reader would take 7 from "7mm" or "7e", this is none. Too large a number
    // still counts as one: "1e999" gives infinity.
    std::optional<double> value;
};

class ToNumber : public testing::TestWithParam<StrictCase> {};

// Blanks may stand around the number but not inside it: " 7 " is 7, "1 2" and "- 1" are none.
// Invisible characters may stand anywhere, even after the sign or in the exponent. A carriage
// return, which ends a lenient number, is an ordinary blank at the end here.
TEST_P(ToNumber, ConvertsTheWholeText) {
    // The sign bit needs no check of its own, as no row expects a zero.
    EXPECT_EQ(to_number(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, ToNumber,
    testing::Values(
        StrictCase{{"Plain"}, "7", 7.0},
        StrictCase{{"BlanksAround"}, " 7 ", 7.0},
        StrictCase{{"TabsAndNewlinesAround"}, "\t7\r\n", 7.0},
        StrictCase{{"LeadingZero"}, "07", 7.0},
        StrictCase{{"Fraction"}, "7.5", 7.5},
        StrictCase{{"TrailingPoint"}, "7.", 7.0},
        StrictCase{{"LeadingPoint"}, ".5", 0.5},
        StrictCase{{"Exponent"}, "0.7e1", 7.0},
        StrictCase{{"Signs"}, "-1", -1.0},
        StrictCase{{"Plus"}, "+7", 7.0},
        StrictCase{{"BeyondDouble"}, "1e999", kInf},
        StrictCase{{"Empty"}, "", std::nullopt},
        StrictCase{{"Blanks"}, "  ", std::nullopt},
        StrictCase{{"Letters"}, "abc", std::nullopt},
        StrictCase{{"LoneSign"}, "-", std::nullopt},
        StrictCase{{"LonePoint"}, ".", std::nullopt},
        StrictCase{{"Unit"}, "7mm", std::nullopt},
        StrictCase{{"InnerBlank"}, "1 2", std::nullopt},
        StrictCase{{"BlankAfterSign"}, "- 1", std::nullopt},
        StrictCase{{"DanglingExponent"}, "7e", std::nullopt},
        StrictCase{{"Comma"}, "7,0", std::nullopt},
        StrictCase{{"Hex"}, "0x7", std::nullopt},
        StrictCase{{"Infinity"}, "inf", std::nullopt},
        StrictCase{{"NaN"}, "nan", std::nullopt},
        StrictCase{{"EmbeddedNul"}, std::string("7\0", 2), std::nullopt}),
    testing_support::RowName{});
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UnicodeTexts, ToNumber,
    testing::Values(
        StrictCase{{"FullWidth"}, "７", 7.0},
        StrictCase{{"FullWidthFraction"}, "７．５", 7.5},
        StrictCase{{"IdeographicFullStop"}, "７。５", 7.5},
        StrictCase{{"TrailingHalfWidthFullStop"}, "7\uFF61", 7.0},
        StrictCase{{"LoneIdeographicFullStop"}, "。", std::nullopt},
        StrictCase{{"TwoFullStops"}, "1。2。3", std::nullopt},
        StrictCase{{"InvisiblesAnywhere"}, "\u200E1\u200B2\uFEFF", 12.0},
        StrictCase{{"InvisibleAfterSign"}, "-\u00AD1", -1.0},
        StrictCase{{"InvisibleInsideExponent"}, "1e\u20601", 10.0},
        StrictCase{{"WideBlanksAround"}, "\u3000\u00A07\u202F\u205F", 7.0},
        StrictCase{{"BlanksAndInvisiblesAround"}, " \u200B\t7\u200E\r\n\u3000", 7.0},
        StrictCase{{"WideBlankInside"}, "1\u00A02", std::nullopt},
        StrictCase{{"IdeographicSpaceInside"}, "1\u30002", std::nullopt},
        StrictCase{{"OnlyInvisibles"}, "\u200B", std::nullopt},
        StrictCase{{"FullWidthComma"}, "７，０", std::nullopt},
        StrictCase{{"IllFormedAfter"}, "7\xFF", std::nullopt},
        StrictCase{{"LowByteOfABlankAfter"}, "7\u0120", std::nullopt},
        StrictCase{{"TruncatedAfter"}, "7\xE3\x80", std::nullopt},
        StrictCase{{"IllFormedBefore"}, "\xC0\xA0" "7", std::nullopt}),
    testing_support::RowName{});
// clang-format on

struct NarrowCase : testing_support::NamedRow {
    // The double as a reader would return it, infinities included.
    double value;
    // The nearest float. A value too small for one becomes a zero that keeps the sign, one too
    // large becomes infinity.
    float narrowed;
};

class NarrowToFloat : public testing::TestWithParam<NarrowCase> {};

// Near 10, floats lie about 0.00000095 apart: 10.0000001 is less than half a step above and goes
// back to 10, while 10.000001 goes to the next float. Near 1000 the step is about 0.00006, so
// 1000.00001 becomes 1000 and 1000.0001 stays above it.
TEST_P(NarrowToFloat, RoundsToNearest) {
    const float narrowed = narrow_to_float(GetParam().value);
    // Exact equality is meant here: a neighbouring float would be a wrong rounding. Infinities of
    // the same sign compare equal.
    EXPECT_EQ(narrowed, GetParam().narrowed);
    // Needed for -1e-50, whose result -0.0 would also equal a positive zero.
    EXPECT_EQ(std::signbit(narrowed), std::signbit(GetParam().narrowed));
}

// Values slightly above this still round down to it. The limit is 0x1.ffffffp127, halfway to 2 to
// the power of 128: the double just below it gives this maximum, the halfway value itself gives
// infinity. The negative rows mirror this.
constexpr float kFloatMax = std::numeric_limits<float>::max();
// Also serves as a direction: std::nextafter from 10 towards it gives the first float above 10.
constexpr float kFloatInf = std::numeric_limits<float>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, NarrowToFloat,
    testing::Values(
        NarrowCase{{"Exact"}, 50.0, 50.0F},
        NarrowCase{{"TenAndABit"}, 10.0000001, 10.0F},
        NarrowCase{{"AboveTen"}, 10.000001, std::nextafter(10.0F, kFloatInf)},
        NarrowCase{{"ThousandAndABit"}, 1000.00001, 1000.0F},
        NarrowCase{{"AboveThousand"}, 1000.0001, 1000.0001F},
        NarrowCase{{"FloatMax"}, static_cast<double>(kFloatMax), kFloatMax},
        NarrowCase{{"JustBelowOverflow"}, std::nextafter(0x1.ffffffp127, 0.0), kFloatMax},
        NarrowCase{{"Overflow"}, 0x1.ffffffp127, kFloatInf},
        NarrowCase{{"TooLarge"}, 1e39, kFloatInf},
        NarrowCase{{"AboveFloatMax"}, std::nextafter(static_cast<double>(kFloatMax), kInf), kFloatMax},
        NarrowCase{{"TooLargeNegative"}, -1e39, -kFloatInf},
        NarrowCase{{"NegativeFloatMax"}, -static_cast<double>(kFloatMax), -kFloatMax},
        NarrowCase{{"BelowNegativeFloatMax"}, std::nextafter(-static_cast<double>(kFloatMax), -kInf), -kFloatMax},
        NarrowCase{{"JustAboveNegativeOverflow"}, std::nextafter(-0x1.ffffffp127, 0.0), -kFloatMax},
        // -340282356779733661637539395458142568448, halfway below -FLT_MAX.
        NarrowCase{{"NegativeOverflow"}, -0x1.ffffffp127, -kFloatInf},
        NarrowCase{{"NegativeInfinite"}, -kInf, -kFloatInf},
        NarrowCase{{"Infinite"}, kInf, kFloatInf},
        NarrowCase{{"TooSmall"}, 1e-50, 0.0F},
        NarrowCase{{"TooSmallNegative"}, -1e-50, -0.0F}),
    testing_support::RowName{});
// clang-format on

}  // namespace
}  // namespace velkaro
