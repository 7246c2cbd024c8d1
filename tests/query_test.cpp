// SPDX-License-Identifier: MIT
#include "tolerance/query.h"

#include "tolerance/tolerance_table.h"

#include <gtest/gtest.h>

#include "row_name.h"

#include <string>

namespace velkaro {
namespace {

// Builds the expected outcome for a main parameter and grade that lead to a cell with this text.
QueryOutcome shows(std::string_view text) {
    return {ResultAction::show, text};
}
// Expected when the main parameter lies outside the table, whatever the grade.
constexpr QueryOutcome kClears{ResultAction::clear, {}};
// Expected when the main parameter has a range but the grade has no cell.
constexpr QueryOutcome kLeaves{ResultAction::leave_unchanged, {}};

// evaluate takes the grade as a callable that it may leave uncalled. The lambda keeps its own copy
// of the text.
QueryOutcome evaluate_texts(std::string_view main_parameter, std::string grade) {
    return evaluate(main_parameter, [grade] { return grade; });
}

// The base class comes first in aggregate initialization, so each row below opens with its name in
// braces of its own.
struct QueryCase : testing_support::NamedRow {
    std::string main_parameter;
    std::string grade;
    QueryOutcome outcome;
};

// The instantiated suite is called Texts/Evaluate, so the plain tests further down can use the
// name Evaluate without sharing this fixture.
class Evaluate : public testing::TestWithParam<QueryCase> {};

TEST_P(Evaluate, GivesTheOutcome) {
    EXPECT_EQ(evaluate_texts(GetParam().main_parameter, GetParam().grade), GetParam().outcome);
}

// The Narrows rows sit at the edge of float precision. Floats near 10 are about 0.00000095 apart,
// so 10.0000001 rounds to 10 and stays in the first range, while 10.000001 rounds to the next
// float and enters the second. Near 1000 the step is about 0.00006, so 1000.00001 still counts as
// 1000 but 1000.0001 falls outside. "1,000" reads as 1, and 1e39 exceeds the largest float.
INSTANTIATE_TEST_SUITE_P(
    Texts, Evaluate,
    testing::Values(QueryCase{{"StartUpTexts"}, "50", "7", shows("0.012")},
                    QueryCase{{"UnitAfterNumber"}, "50mm", "7", shows("0.012")},
                    QueryCase{{"ThousandsCommaEndsNumber"}, "1,000", "7", shows("0.005")},
                    QueryCase{{"BlankInsideNumber"}, "5 0", "7", shows("0.012")},
                    QueryCase{{"Exponent"}, "1e3", "7", shows("0.05")},
                    QueryCase{{"NarrowsOntoTen"}, "10.0000001", "7", shows("0.005")},
                    QueryCase{{"NarrowsAboveTen"}, "10.000001", "7", shows("0.006")},
                    QueryCase{{"NarrowsOntoThousand"}, "1000.00001", "7", shows("0.05")},
                    QueryCase{{"NarrowsAboveThousand"}, "1000.0001", "7", kClears},
                    QueryCase{{"BeyondFloat"}, "1e39", "7", kClears},
                    QueryCase{{"EmptyMainParameter"}, "", "7", kClears},
                    QueryCase{{"LettersReadAsZero"}, "abc", "7", kClears},
                    QueryCase{{"Negative"}, "-5", "7", kClears},
                    QueryCase{{"Zero"}, "0", "7", kClears},
                    QueryCase{{"GradeWithBlanks"}, "50", " 7 ", shows("0.012")},
                    QueryCase{{"GradeWithLeadingZero"}, "50", "07", shows("0.012")},
                    QueryCase{{"GradeOne"}, "16", "1", shows("0.00025")},
                    QueryCase{{"GradeTwelve"}, "1000", "12", shows("0.6")},
                    QueryCase{{"GradeThirteen"}, "50", "13", kLeaves},
                    QueryCase{{"GradeZero"}, "50", "0", kLeaves},
                    QueryCase{{"FractionalGrade"}, "50", "7.5", kLeaves},
                    QueryCase{{"NegativeGrade"}, "50", "-1", kLeaves},
                    QueryCase{{"EmptyGrade"}, "50", "", kLeaves},
                    QueryCase{{"LetterGrade"}, "50", "seven", kLeaves},
                    QueryCase{{"LoneSignGrade"}, "50", "-", kLeaves},
                    QueryCase{{"GradeWithUnit"}, "50", "7x", kLeaves},
                    QueryCase{{"OutsideBeatsBadGrade"}, "", "not a number", kClears}),
    testing_support::RowName{});

// Every cell can be reached from the window's texts.
TEST(Evaluate, ReachesEveryCell) {
    // The inclusive upper bound of each range in table order, so the position in this list,
    // counted from 1, is the range number passed to cell.
    const char* const upper_bounds[] = {"10",  "16",  "25",  "40",  "63",  "100",
                                        "160", "250", "400", "630", "1000"};
    int range = 1;
    for (const char* main_parameter : upper_bounds) {
        for (int grade = 1; grade <= 12; ++grade) {
            EXPECT_EQ(evaluate_texts(main_parameter, std::to_string(grade)),
                      shows(*cell(range, grade)))
                << main_parameter << ' ' << grade;
        }
        ++range;
    }
}

// The counter is captured by reference, so calls are counted even if the callable is copied.
TEST(Evaluate, FetchesTheGradeOnlyForAMainParameterInTheTable) {
    int fetches = 0;
    const auto grade = [&fetches] {
        ++fetches;
        return std::string("7");
    };
    // 2000 lies above the last bound and the empty text reads as 0, so both are decided without
    // the grade.
    EXPECT_EQ(evaluate("2000", grade), kClears);
    EXPECT_EQ(evaluate("", grade), kClears);
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(evaluate("50", grade), shows("0.012"));
    // One evaluation inside the table asks for the grade exactly once.
    EXPECT_EQ(fetches, 1);
}

}  // namespace
}  // namespace velkaro
