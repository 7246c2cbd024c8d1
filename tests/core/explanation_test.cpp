// SPDX-License-Identifier: MIT
#include "tolerance/explanation.h"

#include "tolerance/tolerance_table.h"

#include <gtest/gtest.h>

#include "row_name.h"

#include <string>
#include <utility>

namespace velkaro {
namespace {

// Checks the Chinese sentence that tells a user what a query's result rests on. A row's two texts
// go through evaluate, and the outcome, together with whether the result box was empty, goes
// through explain and must give the expected line. The spoken form is then held against the shown
// one, and micrometre_text is compared with plain arithmetic over the whole tolerance table. The
// rows use the real evaluate and the real table, so a changed bound or tolerance value fails here
// as well as a changed wording.
struct ExplanationCase : testing_support::NamedRow {
    // A std::string rather than a C string, so that a row can carry a NUL inside the text. Where a
    // digit follows a hex escape the literal is split in two, since the escape would otherwise
    // take the digit in as well.
    std::string main_parameter;
    // The grade as typed, not as a number: "７" and "1.2e1" name valid grades, while "七" and an
    // empty text count as no number.
    std::string grade;
    // Changes the line only where the main parameter is in range and the grade is not: false says
    // that the earlier result still stands, true that no value was found. With "abc" and "x" the
    // main parameter is reported and the grade is not mentioned.
    bool result_box_was_empty;
    // Unread text is quoted up to 20 characters: a comma and 19 digits stay whole, one digit more
    // leaves 19 characters and the ellipsis. LongLineCutToFit shows a second limit, on the line as
    // a whole: there a rest of only ten characters is cut to five.
    std::string line;
};

// Adds no state; it only gives the rows a suite name under which the test body and the
// instantiation meet.
class Explain : public testing::TestWithParam<ExplanationCase> {};

// The range and the printed L both follow the value narrowed to float. 10.0000001 becomes 10 and
// falls in 0 < L ≤ 10, while 10.000001 stays above 10, is printed in full and falls in 10 < L ≤
// 16.
TEST_P(Explain, SaysWhatTheResultRestsOn) {
    const auto& row = GetParam();
    // explain is given no text, so whatever it quotes has to come through the outcome. The row
    // owns the texts and outlives the comparison.
    const QueryOutcome outcome = evaluate(row.main_parameter, row.grade);
    // The whole line is compared, so the order of its parts counts: for "2000,5" the note on the
    // unread ",5" comes before the message about the range.
    EXPECT_EQ(explain(outcome, row.result_box_was_empty), row.line);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Queries, Explain,
    testing::Values(
        ExplanationCase{{"Shown"}, "50", "7", true, "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"ShownAsRead"}, "５００", "７", false, "L = 500 mm（400 < L ≤ 630），7 级：0.04 mm = 40 µm"},
        ExplanationCase{{"IdeographicFullStopAsPoint"}, "１０。５", "7", true, "L = 10.5 mm（10 < L ≤ 16），7 级：0.006 mm = 6 µm"},
        ExplanationCase{{"CommaEndedNumber"}, "1,000", "7", true, "主参数只读了“1”，没有读“,000”；L = 1 mm（0 < L ≤ 10），7 级：0.005 mm = 5 µm"},
        ExplanationCase{{"DecimalCommaUnread"}, "40,5", "7", true, "主参数只读了“40”，没有读“,5”；L = 40 mm（25 < L ≤ 40），7 级：0.01 mm = 10 µm"},
        ExplanationCase{{"SecondPointUnread"}, "12.5.3", "7", true, "主参数只读了“12.5”，没有读“.3”；L = 12.5 mm（10 < L ≤ 16），7 级：0.006 mm = 6 µm"},
        ExplanationCase{{"FullWidthUnread"}, " ４０，５ ", "7", true, "主参数只读了“４０”，没有读“，５”；L = 40 mm（25 < L ≤ 40），7 级：0.01 mm = 10 µm"},
        ExplanationCase{{"LongRestCut"}, "50 mm x 30 mm x 20 mm x 10 mm", "7", true, "主参数只读了“50”，没有读“ mm x 30 mm x 20 mm…”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"RestShownOnOneLine"}, "50x\t1\u200B2\n", "7", true, "主参数只读了“50”，没有读“x 12”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"RestThatFillsTheLineWhole"}, "50,1234567890123456789", "7", true, "主参数只读了“50”，没有读“,1234567890123456789”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"TrailingBlanksLeftOutBeforeTheCut"}, "50,1234567890123456789 \t ", "7", true, "主参数只读了“50”，没有读“,1234567890123456789”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"RestOneOverTheLineCut"}, "50,12345678901234567890", "7", true, "主参数只读了“50”，没有读“,123456789012345678…”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"NulAsBlank"}, std::string("50x\0" "1", 5), "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"StartOfHeadingAsBlank"}, "50x\x01" "1", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"UnitSeparatorAsBlank"}, "50x\x1F" "1", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"TildeStays"}, "50x~1", "7", true, "主参数只读了“50”，没有读“x~1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"DeleteAsBlank"}, "50x\x7F" "1", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"FirstC1ControlAsBlank"}, "50x\u00801", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"LastC1ControlAsBlank"}, "50x\u009F1", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"NoBreakSpaceStays"}, "50x\u00A01", "7", true, "主参数只读了“50”，没有读“x\u00A01”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"BeforeTheLineSeparatorStays"}, "50x\u20271", "7", true, "主参数只读了“50”，没有读“x\u20271”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"LineSeparatorAsBlank"}, "50x\u20281", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"ParagraphSeparatorAsBlank"}, "50x\u20291", "7", true, "主参数只读了“50”，没有读“x 1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"EmbeddingMarkLeftOut"}, "50x\u202A1", "7", true, "主参数只读了“50”，没有读“x1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"NoncharacterStays"}, "50x\uFFFF1", "7", true, "主参数只读了“50”，没有读“x\uFFFF1”；L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"IllFormedRest"}, "5\xFF" "0", "7", true, "主参数只读了“5”，没有读“\uFFFD0”；L = 5 mm（0 < L ≤ 10），7 级：0.005 mm = 5 µm"},
        ExplanationCase{{"LongLineCutToFit"}, "10.000001000000000000,123456789", "1", true, "主参数只读了“10.0…”，没有读“,1234…”；L = 10.000001 mm（10 < L ≤ 16），1 级：0.00025 mm = 0.25 µm"},
        ExplanationCase{{"UnitNeedsNoNote"}, "50mm", "7", true, "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm"},
        ExplanationCase{{"NarrowedOntoTen"}, "10.0000001", "12", true, "L = 10 mm（0 < L ≤ 10），12 级：0.06 mm = 60 µm"},
        ExplanationCase{{"NarrowedAboveTen"}, "10.000001", "1", true, "L = 10.000001 mm（10 < L ≤ 16），1 级：0.00025 mm = 0.25 µm"},
        ExplanationCase{{"GradeAsRead"}, "1000", "1.2e1", true, "L = 1000 mm（630 < L ≤ 1000），12 级：0.6 mm = 600 µm"},
        ExplanationCase{{"Outside"}, "2000", "7", false, "L = 2000 mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"OutsideUnread"}, "2000,5", "7", false, "主参数只读了“2000”，没有读“,5”；L = 2000 mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"NoNumberNeedsNoNote"}, "L=50", "7", false, "主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"NarrowedAboveThousand"}, "1000.0001", "7", false, "L = 1000.0001 mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"Negative"}, "-5", "7", false, "L = -5 mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"Zero"}, "0", "7", false, "L = 0 mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"BeyondFloat"}, "1e39", "7", false, "L = ∞ mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"BeyondFloatNegative"}, "-1e39", "7", false, "L = -∞ mm 不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"Empty"}, "", "7", false, "主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"Unreadable"}, "abc", "x", true, "主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内"},
        ExplanationCase{{"GradeOutsideKeepsValue"}, "50", "13", false, "公差等级 13 不是 1–12 的等级；显示的仍是之前查询的结果"},
        ExplanationCase{{"GradeOutsideUnread"}, "50,5", "13", false, "主参数只读了“50”，没有读“,5”；公差等级 13 不是 1–12 的等级；显示的仍是之前查询的结果"},
        ExplanationCase{{"GradeNotExactInFloat"}, "50", "7.0000001", false, "公差等级 7.0000001 不是 1–12 的等级；显示的仍是之前查询的结果"},
        ExplanationCase{{"FractionalGradeKeepsValue"}, "50", "7.5", false, "公差等级 7.5 不是 1–12 的等级；显示的仍是之前查询的结果"},
        ExplanationCase{{"GradeNotANumberKeepsValue"}, "50", "七", false, "公差等级不是数字；显示的仍是之前查询的结果"},
        ExplanationCase{{"HugeGradeKeepsValue"}, "50", "1e400", false, "公差等级 ∞ 不是 1–12 的等级；显示的仍是之前查询的结果"},
        ExplanationCase{{"GradeOutsideNoValue"}, "50", "0", true, "公差等级 0 不是 1–12 的等级，查不到公差值"},
        ExplanationCase{{"EmptyGradeNoValue"}, "50", "", true, "公差等级不是数字，查不到公差值"}),
    testing_support::RowName{});
// clang-format on

// A screen reader says an empty box like any other, so it is told that the
// box was cleared; the other outcomes are said as they are shown.
TEST(SpokenExplanation, SaysThatTheBoxWasCleared) {
    // 1200 lies above the last bound, 1000, so the prefix stands before the same sentence that
    // explain gives.
    EXPECT_EQ(spoken_explanation(evaluate("1200", "7"), false),
              "公差值已清空：L = 1200 mm 不在 0 < L ≤ 1000 mm 之内");
    // The prefix is expected even though the box was empty before.
    EXPECT_EQ(spoken_explanation(evaluate("abc", "7"), true),
              "公差值已清空：主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内");
    // Only the first element names std::pair: it fixes the element type, and the bare braces
    // convert to it. The four outcomes are a value, a value with an unread rest, a grade that is
    // no number and a grade outside 1–12.
    for (const auto& [main_parameter, grade] :
         {std::pair{"50", "7"}, {"40,5", "7"}, {"50", "abc"}, {"50", "13"}}) {
        // Both states are needed, because the line for the last two pairs depends on the flag and
        // the spoken form must pass it on.
        for (const bool was_empty : {false, true}) {
            const QueryOutcome outcome = evaluate(main_parameter, grade);
            EXPECT_EQ(spoken_explanation(outcome, was_empty), explain(outcome, was_empty))
                << main_parameter << " " << grade;
        }
    }
}

// The µm text is the mm text with its decimal point moved, for every cell.
TEST(MicrometreText, EqualsAThousandTimesTheMillimetres) {
    // Ranges and grades count from 1, so both loops include their upper count.
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            // The result is dereferenced without a check, which holds only while the loops stay
            // within the table's counts.
            const std::string_view mm = *cell(range, grade);
            const std::string um = micrometre_text(mm);
            // Multiplying by 1000 in binary may be off in the last bits, so the comparison allows
            // a few units there. std::stod follows the C locale and reads the point as decimal
            // only while that locale does.
            EXPECT_DOUBLE_EQ(std::stod(um), std::stod(std::string(mm)) * 1000.0) << mm;
            // This and the next two checks catch spellings that are numerically right: ".25"
            // equals 0.25 but must not be written so.
            EXPECT_NE(um.front(), '.') << um;
            // A leading zero may stand only alone or right before the point: "0.25" passes, "012"
            // and "00.5" fail.
            EXPECT_TRUE(um.size() == 1 || um.front() != '0' || um[1] == '.') << um;
            EXPECT_NE(um.back(), '.') << um;
        }
    }
    // The point moves three places to the right, and the zeros it passes are dropped.
    EXPECT_EQ(micrometre_text("0.00025"), "0.25");
    EXPECT_EQ(micrometre_text("0.0015"), "1.5");
    // Only one digit follows the point, so two zeros are filled in.
    EXPECT_EQ(micrometre_text("0.1"), "100");
    // Without a point, three zeros are appended.
    EXPECT_EQ(micrometre_text("2"), "2000");
}

}  // namespace
}  // namespace velkaro
