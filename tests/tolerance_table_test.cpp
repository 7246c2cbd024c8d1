// SPDX-License-Identifier: MIT
#include "tolerance/tolerance_table.h"

#include <gtest/gtest.h>

#include "row_name.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace velkaro {
namespace {

// A missing cell fails the test without ending it: the empty text returned lets the caller's loop
// go on to the other cells.
std::string_view text_at(int range, int grade) {
    const auto text = cell(range, grade);
    EXPECT_TRUE(text.has_value()) << "range " << range << " grade " << grade;
    return text.value_or("");
}

double value_at(int range, int grade) {
    const auto text = text_at(range, grade);
    // from_chars leaves its target alone when no number can be read, so such a text stays NaN. No
    // comparison with NaN holds, so EXPECT_LT fails instead of working on a made-up 0.
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A typo in one cell nearly always breaks the order of its row or column.
TEST(ToleranceTable, ValuesGrowAlongRowsAndDownColumns) {
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            if (grade > 1) {
                EXPECT_LT(value_at(range, grade - 1), value_at(range, grade))
                    << "range " << range << " grade " << grade;
            }
            if (range > 1) {
                EXPECT_LT(value_at(range - 1, grade), value_at(range, grade))
                    << "range " << range << " grade " << grade;
            }
        }
    }
}

TEST(ToleranceTable, TextsArePlainMillimetreFractions) {
    // Two sets, because "0.1" and "0.10" would be two texts but one value.
    std::set<double> distinct_values;
    std::set<std::string_view> distinct_texts;
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            const auto text = text_at(range, grade);
            SCOPED_TRACE(std::string(text));
            // ASSERT, not EXPECT: the checks below take the last character, which an empty text
            // does not have.
            ASSERT_GT(text.size(), 2U);
            EXPECT_EQ(text.substr(0, 2), "0.");
            EXPECT_NE(text.back(), '0');
            EXPECT_EQ(text.find_first_not_of("0123456789.", 0), std::string_view::npos);
            distinct_texts.insert(text);
            distinct_values.insert(value_at(range, grade));
        }
    }
    EXPECT_EQ(distinct_texts.size(), 36U);
    EXPECT_EQ(distinct_values.size(), 36U) << "one value written two ways";
    // The set is sorted, so its ends are the smallest and the largest cell. They can be compared
    // exactly: the literal and from_chars both give the double nearest to the same decimal.
    EXPECT_EQ(*distinct_values.begin(), 0.0002);
    EXPECT_EQ(*distinct_values.rbegin(), 0.6);
}

// The growth test lets a wrong value through if it is still in order; these pin exact texts, among
// them the corners (1, 1) and (11, 12). An empty optional never equals a text, so a missing cell
// fails too.
TEST(ToleranceTable, NamedCells) {
    EXPECT_EQ(cell(5, 7.0), "0.012");
    EXPECT_EQ(cell(2, 1.0), "0.00025");
    EXPECT_EQ(cell(11, 12.0), "0.6");
    EXPECT_EQ(cell(1, 1.0), "0.0002");
    EXPECT_EQ(cell(3, 12.0), "0.1");
    EXPECT_EQ(cell(9, 4.0), "0.008");
}

TEST(ToleranceTable, OnlyWholeGradesOneToTwelveHaveCells) {
    // The neighbours of 7 catch a grade that is rounded or truncated: one step above truncates to
    // 7, one step below rounds to 7. -7 catches a lost sign.
    const std::vector<double> not_grades = {0.0,
                                            13.0,
                                            7.5,
                                            -1.0,
                                            -7.0,
                                            std::nextafter(7.0, 0.0),
                                            std::nextafter(7.0, 8.0),
                                            std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::quiet_NaN()};
    for (int range = 1; range <= kRangeCount; ++range) {
        for (const double grade : not_grades) {
            EXPECT_EQ(cell(range, grade), std::nullopt) << "range " << range << " grade " << grade;
        }
    }
    EXPECT_EQ(cell(0, 7.0), std::nullopt);
    EXPECT_EQ(cell(12, 7.0), std::nullopt);
}

// The inner braces, as in {"Ten"}, fill the NamedRow base; then come the input and the range
// expected, nullopt for none.
struct RangeCase : testing_support::NamedRow {
    float main_parameter;
    std::optional<int> range;
};

class FindRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FindRange, PlacesTheMainParameter) {
    EXPECT_EQ(find_range(GetParam().main_parameter), GetParam().range);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Ranges are open below and closed above: 10 lies in range 1, the next float up in range 2. Zero
// has no range, but the smallest subnormal does.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FindRange,
    testing::Values(RangeCase{{"SmallestSubnormal"}, std::numeric_limits<float>::denorm_min(), 1},
                    RangeCase{{"SmallestNormal"}, std::numeric_limits<float>::min(), 1},
                    RangeCase{{"Ten"}, 10.0F, 1},
                    RangeCase{{"AboveTen"}, std::nextafter(10.0F, kInf), 2},
                    RangeCase{{"Sixteen"}, 16.0F, 2}, RangeCase{{"Fifty"}, 50.0F, 5},
                    RangeCase{{"SixHundredThirty"}, 630.0F, 10},
                    RangeCase{{"AboveSixHundredThirty"}, std::nextafter(630.0F, kInf), 11},
                    RangeCase{{"Thousand"}, 1000.0F, 11}, RangeCase{{"Zero"}, 0.0F, std::nullopt},
                    RangeCase{{"NegativeZero"}, -0.0F, std::nullopt},
                    RangeCase{{"Negative"}, -5.0F, std::nullopt},
                    RangeCase{{"AboveThousand"}, std::nextafter(1000.0F, kInf), std::nullopt},
                    RangeCase{{"Infinity"}, kInf, std::nullopt},
                    RangeCase{{"MinusInfinity"}, -kInf, std::nullopt},
                    RangeCase{{"NaN"}, std::numeric_limits<float>::quiet_NaN(), std::nullopt}),
    testing_support::RowName{});

// Every bound closes its own range and opens the next one.
TEST(FindRange, EveryBoundBelongsToTheRangeBelow) {
    // Starts at 1 because kRangeBounds[k] is the upper bound of range k. For k = 1, 10 and the
    // float below it give 1, the float above it gives 2.
    for (int k = 1; k <= kRangeCount; ++k) {
        const float upper = kRangeBounds[static_cast<std::size_t>(k)];
        EXPECT_EQ(find_range(upper), k);
        EXPECT_EQ(find_range(std::nextafter(upper, 0.0F)), k);
        // Above the last bound there is no next range; the AboveThousand row expects nullopt
        // there.
        if (k < kRangeCount) {
            EXPECT_EQ(find_range(std::nextafter(upper, kInf)), k + 1);
        }
    }
}

}  // namespace
}  // namespace velkaro
