// SPDX-License-Identifier: MIT
#include "tolerance/query.h"

#include "tolerance/tolerance_table.h"

#include <gtest/gtest.h>

#include "row_name.h"
#include "support/standard_table.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace velkaro {

// Runs pairs of texts, a main parameter and a grade, through evaluate and compares the whole
// QueryOutcome that comes back. Expected outcomes are built by small helpers, one for each
// ResultAction, and unread adds the split of a text that was read only in part. Two sets of rows,
// ASCII and Unicode, go through the same parameterized test. Two further tests loop instead: one
// over the standard's ranges and grades, one over main parameters outside the table combined with
// many grade texts. PrintTo spells out an outcome's fields, so that a failed comparison shows
// which of them differ.
void PrintTo(const QueryOutcome& outcome, std::ostream* out) {
    // The action's numeric value is the index, so these names must stand in the order of
    // ResultAction's enumerators, counted from 0. The 17 digits set below hold for every number
    // printed after them and keep neighbouring floats apart: the first float above 10 prints as
    // 10.000000953674316, where the default six digits would print 10.
    constexpr const char* kActions[] = {"show", "clear", "leave_unchanged"};
    *out << std::setprecision(17) << kActions[static_cast<int>(outcome.action)] << " \""
         << outcome.text << "\" L=" << outcome.main_parameter
         << (outcome.main_parameter_found ? "" : " (no number)") << " in (" << outcome.bounds.lower
         << ", " << outcome.bounds.upper << "] grade=";
    // A missing grade prints as a word, so it can't be mistaken for the grade 0, which is a number
    // that was read.
    if (outcome.grade) {
        *out << *outcome.grade;
    } else {
        *out << "none";
    }
    // Added only when something was left unread: for "1,000" the line ends in read "1" not ",000".
    if (!outcome.main_parameter_unread.empty()) {
        *out << " read \"" << outcome.main_parameter_read << "\" not \""
             << outcome.main_parameter_unread << "\"";
    }
}

namespace {

// Serves as the expected main parameter for "1e39", which is above the largest float (about
// 3.4e38), and as the direction for nextafter when a row needs the first float above 10.
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
// The bounds expected whenever the main parameter lies in no range: from the lowest range's lower
// bound to the highest one's upper bound.
constexpr Bounds kWholeTable{0.0F, 1000.0F};

// The values fill QueryOutcome's members by position, here and in the other helpers, so a change
// in the order of the members must be followed in each of them. The two empty values at the end
// mean that no part of the main parameter was left unread.
QueryOutcome shows(std::string_view text, float main_parameter, Bounds bounds, double grade) {
    return {ResultAction::show, text, main_parameter, true, bounds, grade, {}, {}};
}
// For a number that was read but lies outside the table, such as -5 or 2000. The grade is expected
// to be missing even when the grade text is a plain "7".
QueryOutcome clears(float main_parameter) {
    return {ResultAction::clear, {}, main_parameter, true, kWholeTable, std::nullopt, {}, {}};
}
// A main-parameter text with no number at its start reads as 0.
const QueryOutcome kClearsUnread{ResultAction::clear, {},           0.0F, false,
                                 kWholeTable,         std::nullopt, {},   {}};
// For a main parameter inside the table with a grade that has no column. The bounds are still
// those of its range, and the grade is the number as read (13 or 7.5), or nullopt when the text is
// no number, as with "7x".
QueryOutcome leaves(float main_parameter, Bounds bounds, std::optional<double> grade) {
    return {ResultAction::leave_unchanged, {}, main_parameter, true, bounds, grade, {}, {}};
}
// The same outcome, for a text whose digits after L were left unread.
QueryOutcome unread(QueryOutcome outcome, std::string read, std::string rest) {
    // The outcome came in by value, so a shared constant passed here stays as it was. Both parts
    // keep the characters as typed: "12,5" is looked up as 12, in (10, 16], and splits into "12"
    // and ",5", while a full-width text splits into full-width parts.
    outcome.main_parameter_read = std::move(read);
    outcome.main_parameter_unread = std::move(rest);
    return outcome;
}

// The results for 50 mm in range (40, 63] at grade 7, and 500 mm in (400, 630].
const QueryOutcome kFiftyAtSeven = shows("0.012", 50.0F, {40.0F, 63.0F}, 7.0);
const QueryOutcome kFiveHundredAtSeven = shows("0.04", 500.0F, {400.0F, 630.0F}, 7.0);

// The name is in the base struct, which is why each row starts with its own inner braces.
struct QueryCase : testing_support::NamedRow {
    // Raw bytes, which need not be well-formed UTF-8. A row with "\xFF" before a digit splits the
    // literal in two, because a hex escape would otherwise take the digit in as well.
    std::string main_parameter;
    std::string grade;
    QueryOutcome outcome;
};

// Rows run under names such as AsciiTexts/Evaluate.GivesTheOutcome/Zero, so the plain tests of the
// suite Evaluate further down don't clash with this fixture. Row names must be unique within one
// instantiation and hold only letters, digits and underscores.
class Evaluate : public testing::TestWithParam<QueryCase> {};

TEST_P(Evaluate, GivesTheOutcome) {
    // Floats are compared exactly, so the rows also pin the rounding to float: "10.0000001"
    // becomes 10 and falls in (0, 10], while "10.000001" becomes the next float above 10 and falls
    // in (10, 16].
    EXPECT_EQ(evaluate(GetParam().main_parameter, GetParam().grade), GetParam().outcome);
}

// Typed as plain ASCII: how every text has always been read.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AsciiTexts, Evaluate,
    testing::Values(
        QueryCase{{"StartUpTexts"}, "50", "7", kFiftyAtSeven},
        QueryCase{{"UnitAfterNumber"}, "50mm", "7", kFiftyAtSeven},
        QueryCase{{"ThousandsCommaEndsNumber"}, "1,000", "7", unread(shows("0.005", 1.0F, {0.0F, 10.0F}, 7.0), "1", ",000")},
        QueryCase{{"DecimalCommaEndsNumber"}, "12,5", "7", unread(shows("0.006", 12.0F, {10.0F, 16.0F}, 7.0), "12", ",5")},
        QueryCase{{"BlankInsideNumber"}, "5 0", "7", kFiftyAtSeven},
        QueryCase{{"Exponent"}, "1e3", "7", shows("0.05", 1000.0F, {630.0F, 1000.0F}, 7.0)},
        QueryCase{{"NarrowsOntoTen"}, "10.0000001", "7", shows("0.005", 10.0F, {0.0F, 10.0F}, 7.0)},
        QueryCase{{"NarrowsAboveTen"}, "10.000001", "7", shows("0.006", std::nextafter(10.0F, kFloatInf), {10.0F, 16.0F}, 7.0)},
        QueryCase{{"NarrowsOntoThousand"}, "1000.00001", "7", shows("0.05", 1000.0F, {630.0F, 1000.0F}, 7.0)},
        QueryCase{{"NarrowsAboveThousand"}, "1000.0001", "7", clears(1000.0001F)},
        QueryCase{{"BeyondFloat"}, "1e39", "7", clears(kFloatInf)},
        QueryCase{{"EmptyMainParameter"}, "", "7", kClearsUnread},
        QueryCase{{"LettersReadAsZero"}, "abc", "7", kClearsUnread},
        QueryCase{{"Negative"}, "-5", "7", clears(-5.0F)},
        QueryCase{{"Zero"}, "0", "7", clears(0.0F)},
        QueryCase{{"GradeWithBlanks"}, "50", " 7 ", kFiftyAtSeven},
        QueryCase{{"GradeWithLeadingZero"}, "50", "07", kFiftyAtSeven},
        QueryCase{{"GradeOne"}, "16", "1", shows("0.00025", 16.0F, {10.0F, 16.0F}, 1.0)},
        QueryCase{{"GradeTwelve"}, "1000", "12", shows("0.6", 1000.0F, {630.0F, 1000.0F}, 12.0)},
        QueryCase{{"GradeThirteen"}, "50", "13", leaves(50.0F, {40.0F, 63.0F}, 13.0)},
        QueryCase{{"GradeZero"}, "50", "0", leaves(50.0F, {40.0F, 63.0F}, 0.0)},
        QueryCase{{"FractionalGrade"}, "50", "7.5", leaves(50.0F, {40.0F, 63.0F}, 7.5)},
        QueryCase{{"NegativeGrade"}, "50", "-1", leaves(50.0F, {40.0F, 63.0F}, -1.0)},
        QueryCase{{"EmptyGrade"}, "50", "", leaves(50.0F, {40.0F, 63.0F}, std::nullopt)},
        QueryCase{{"LetterGrade"}, "50", "seven", leaves(50.0F, {40.0F, 63.0F}, std::nullopt)},
        QueryCase{{"LoneSignGrade"}, "50", "-", leaves(50.0F, {40.0F, 63.0F}, std::nullopt)},
        QueryCase{{"GradeWithUnit"}, "50", "7x", leaves(50.0F, {40.0F, 63.0F}, std::nullopt)},
        QueryCase{{"OutsideBeatsBadGrade"}, "", "not a number", kClearsUnread}),
    testing_support::RowName{});
// clang-format on

// Pasted from web pages, PDFs and spreadsheets, or typed with a Chinese
// input method: texts read as they look.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UnicodeTexts, Evaluate,
    testing::Values(
        QueryCase{{"ZeroWidthSpaceInside"}, "5\u200B0", "7", kFiftyAtSeven},
        QueryCase{{"SoftHyphenInside"}, "5\u00AD0", "7", kFiftyAtSeven},
        QueryCase{{"WordJoinerInside"}, "5\u20600", "7", kFiftyAtSeven},
        QueryCase{{"GraphemeJoinerInside"}, "5\u034F0", "7", kFiftyAtSeven},
        QueryCase{{"LeftToRightMarkFirst"}, "\u200E50", "7", kFiftyAtSeven},
        QueryCase{{"ByteOrderMarkFirst"}, "\uFEFF50", "7", kFiftyAtSeven},
        QueryCase{{"NoBreakSpaceFirst"}, "\u00A050", "7", kFiftyAtSeven},
        QueryCase{{"IdeographicSpaceFirst"}, "\u300050", "7", kFiftyAtSeven},
        QueryCase{{"NoBreakSpaceInside"}, "5\u00A00", "7", kFiftyAtSeven},
        QueryCase{{"NarrowNoBreakSpaceAfter"}, "50\u202Fmm", "7", kFiftyAtSeven},
        QueryCase{{"FullWidthDigits"}, "５０", "7", kFiftyAtSeven},
        QueryCase{{"FullWidthUnit"}, "５０ｍｍ", "7", kFiftyAtSeven},
        QueryCase{{"FullWidthPoint"}, "１２．５", "7", shows("0.006", 12.5F, {10.0F, 16.0F}, 7.0)},
        // A Chinese input method's period key types the ideographic full stop.
        QueryCase{{"IdeographicFullStop"}, "１０。５", "7", shows("0.006", 10.5F, {10.0F, 16.0F}, 7.0)},
        QueryCase{{"IdeographicFullStopAfterAsciiDigits"}, "10。5", "7", shows("0.006", 10.5F, {10.0F, 16.0F}, 7.0)},
        QueryCase{{"LeadingIdeographicFullStop"}, "。５", "7", shows("0.005", 0.5F, {0.0F, 10.0F}, 7.0)},
        QueryCase{{"IdeographicFullStopAboveThousand"}, "1000。5", "7", clears(1000.5F)},
        QueryCase{{"GradeWithIdeographicFullStop"}, "500", "７。", kFiveHundredAtSeven},
        QueryCase{{"FullWidthCommaEndsNumber"}, "１，０００", "7", unread(shows("0.005", 1.0F, {0.0F, 10.0F}, 7.0), "１", "，０００")},
        QueryCase{{"FullWidthExponent"}, "１ｅ３", "7", shows("0.05", 1000.0F, {630.0F, 1000.0F}, 7.0)},
        QueryCase{{"FullWidthMinus"}, "－５", "7", clears(-5.0F)},
        QueryCase{{"InvisibleInsideExponent"}, "1e\u200B3", "7", shows("0.05", 1000.0F, {630.0F, 1000.0F}, 7.0)},
        QueryCase{{"IllFormedUtf8EndsNumber"}, "5\xFF" "0", "7", unread(shows("0.005", 5.0F, {0.0F, 10.0F}, 7.0), "5", "\xFF" "0")},
        QueryCase{{"MinusSignIsNoSign"}, "\u22125", "7", kClearsUnread},
        QueryCase{{"OnlyInvisibles"}, "\u200B\u200E", "7", kClearsUnread},
        QueryCase{{"FullWidthGrade"}, "500", "７", kFiveHundredAtSeven},
        QueryCase{{"GradeAmongInvisibles"}, "500", "\u200E7\u200B", kFiveHundredAtSeven},
        QueryCase{{"GradeAmongWideBlanks"}, "500", "\u00A07\u3000", kFiveHundredAtSeven},
        QueryCase{{"FullWidthGradeThirteen"}, "500", "１３", leaves(500.0F, {400.0F, 630.0F}, 13.0)},
        QueryCase{{"WideBlankInsideGrade"}, "500", "1\u00A02", leaves(500.0F, {400.0F, 630.0F}, std::nullopt)}),
    testing_support::RowName{});
// clang-format on

// Every cell can be reached from the window's texts: the upper bound of each
// of the standard's ranges with each grade gives the standard's value.
TEST(Evaluate, ReachesEveryCell) {
    // The first range starts at 0, which itself belongs to no range.
    float lower = 0.0F;
    for (std::size_t range = 0; range < testing_support::kStandardRanges; ++range) {
        const std::string main_parameter(testing_support::kStandardUpperBounds[range]);
        const float upper = std::stof(main_parameter);
        for (std::size_t grade = 1; grade <= testing_support::kStandardGrades; ++grade) {
            // The expected text comes from the test's own copy of the standard, not from the table
            // being tested. Grades count from 1 but the array's columns from 0, hence the minus
            // one.
            const std::string text = testing_support::millimetre_text(
                testing_support::kStandardMicrometres[range][grade - 1]);
            const QueryOutcome outcome = evaluate(main_parameter, std::to_string(grade));
            // The text needs this check of its own: the next one passes outcome.text back in as
            // the expected text, so it covers the other fields but can't notice a wrong text.
            EXPECT_EQ(outcome.text, text) << main_parameter << ' ' << grade;
            EXPECT_EQ(outcome,
                      shows(outcome.text, upper, {lower, upper}, static_cast<double>(grade)))
                << main_parameter << ' ' << grade;
        }
        // Ranges adjoin, so this upper bound is the next range's lower one: after (0, 10] comes
        // (10, 16].
        lower = upper;
    }
}

// Outside the table the grade text is never converted: no grade text, be it a
// grade, another number or no number at all, can change the outcome.
TEST(Evaluate, TheGradeCannotChangeTheOutcomeOutsideTheTable) {
    // clang-format off
    const std::pair<std::string_view, QueryOutcome> outside[] = {
        {"2000", clears(2000.0F)},
        {"", kClearsUnread},
        {"abc", kClearsUnread},
        {"0", clears(0.0F)},
        {"-5", clears(-5.0F)},
        {"1000.0001", clears(1000.0001F)},
        {"1e39", clears(kFloatInf)},
    };
    // clang-format on
    const std::string_view grades[] = {
        "7", "13", "7.5", "1e999", "", "seven", "-", "7x", "1\u00A02", "\xFF", "７ｘ",
    };
    // Each of the 7 main parameters meets each of the 11 grade texts, 77 calls in all, and the
    // expected outcome depends on the main parameter alone.
    for (const auto& [main_parameter, outcome] : outside) {
        for (const std::string_view grade : grades) {
            EXPECT_EQ(evaluate(main_parameter, grade), outcome)
                << '"' << main_parameter << "\" with grade \"" << grade << '"';
        }
    }
    // The counterpart inside the table: with 50 the grade text "7" does count, so an evaluate that
    // cleared every query would fail here.
    EXPECT_EQ(evaluate("50", "7"), kFiftyAtSeven);
}

}  // namespace
}  // namespace velkaro
