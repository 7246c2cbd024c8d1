// SPDX-License-Identifier: MIT
#include "tolerance/tolerance_table.h"

#include <gtest/gtest.h>

#include "row_name.h"
#include "support/standard_table.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {
namespace {

std::string_view text_at(int range, int grade) {
    const auto text = cell(range, grade);
    EXPECT_TRUE(text.has_value()) << "range " << range << " grade " << grade;
    return text.value_or("");
}

double value_at(int range, int grade) {
    const auto text = text_at(range, grade);
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A cell as a reader of the table finds it: by its row's range and its grade.
std::string cell_name(int range, int grade) {
    const Bounds bounds = range_bounds(range);
    std::ostringstream name;
    name << bounds.lower << " < L ≤ " << bounds.upper << " mm, grade " << grade;
    return name.str();
}

// Every value is a preferred number: 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8
// times a power of ten. Its place in that series counts ten steps a decade;
// read from the text "0.<zeros><digits>" itself, so that no rounding hides
// a wrong digit. nullopt for any other text.
constexpr std::string_view kSeriesDigits[] = {"1", "12", "15", "2", "25", "3", "4", "5", "6", "8"};
constexpr int kSeriesSteps = static_cast<int>(std::size(kSeriesDigits));

std::optional<int> series_step(std::string_view text) {
    if (text.substr(0, 2) != "0.") {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(2);
    const std::size_t zeros = digits.find_first_not_of('0');
    if (zeros == std::string_view::npos) {
        return std::nullopt;
    }
    for (int i = 0; i < kSeriesSteps; ++i) {
        if (digits.substr(zeros) == kSeriesDigits[i]) {
            return -kSeriesSteps * (static_cast<int>(zeros) + 1) + i;
        }
    }
    return std::nullopt;
}

// The text of a series step, the inverse of series_step (for any step, as a
// neighbour of a wrong cell may give one above 1 mm).
std::string series_text(int step) {
    const int decade =
        step >= 0 ? step / kSeriesSteps : -((kSeriesSteps - 1 - step) / kSeriesSteps);
    std::string digits(kSeriesDigits[static_cast<std::size_t>(step - decade * kSeriesSteps)]);
    if (decade < 0) {
        return "0." + std::string(static_cast<std::size_t>(-decade - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(decade) + 1;
    if (digits.size() <= whole) {
        return digits + std::string(whole - digits.size(), '0');
    }
    return digits.insert(whole, ".");
}

// How the table is made: from one range to the next every value grows by
// one step of the series (about 1.25 times); from one grade to the next by
// two steps (about 1.6 times), except three steps (2 times) from grade 1 to
// 2, from 2 to 3 and from 11 to 12. The same in every row and every column.
constexpr int kRangeStep = 1;
constexpr int kGradeSteps[kGradeCount - 1] = {3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3};

// Each cell is checked against each of its neighbours in its row and its
// column: a wrong value, wherever it stands, disagrees with all of them (its
// neighbours with it alone), and is named with the values they give.
TEST(ToleranceTable, EveryValueFollowsFromItsNeighbours) {
    struct Neighbour {
        int range;
        int grade;
    };
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            const auto text = text_at(range, grade);
            const auto step = series_step(text);
            EXPECT_TRUE(step.has_value()) << cell_name(range, grade) << " holds " << text
                                          << ", which is not a preferred number";
            const Neighbour neighbours[] = {
                {range - 1, grade}, {range + 1, grade}, {range, grade - 1}, {range, grade + 1}};
            int count = 0;
            std::vector<std::string> disagreeing;
            for (const auto& [other_range, other_grade] : neighbours) {
                if (other_range < 1 || other_range > kRangeCount || other_grade < 1 ||
                    other_grade > kGradeCount) {
                    continue;
                }
                ++count;
                const auto other_text = text_at(other_range, other_grade);
                const auto other_step = series_step(other_text);
                if (!step || !other_step) {
                    continue;
                }
                const int between = other_range != range
                                        ? (range - other_range) * kRangeStep
                                        : (grade > other_grade ? kGradeSteps[other_grade - 1]
                                                               : -kGradeSteps[grade - 1]);
                if (*other_step + between != *step) {
                    disagreeing.push_back(cell_name(other_range, other_grade) + " (" +
                                          std::string(other_text) + ") gives " +
                                          series_text(*other_step + between));
                }
            }
            std::string reasons;
            for (const std::string& reason : disagreeing) {
                reasons += "\n  " + reason;
            }
            EXPECT_TRUE(disagreeing.empty())
                << cell_name(range, grade) << " holds " << text << ", which " << disagreeing.size()
                << " of its " << count << " neighbours do not give:" << reasons;
        }
    }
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
    std::set<double> distinct_values;
    std::set<std::string_view> distinct_texts;
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            const auto text = text_at(range, grade);
            SCOPED_TRACE(std::string(text));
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
    EXPECT_EQ(*distinct_values.begin(), 0.0002);
    EXPECT_EQ(*distinct_values.rbegin(), 0.6);
}

// Every cell holds the standard's value, written out in µm in the test's own copy.
TEST(ToleranceTable, IsTheStandardsTable) {
    for (int range = 1; range <= kRangeCount; ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            const std::string_view micrometres =
                testing_support::kStandardMicrometres[range - 1][grade - 1];
            EXPECT_EQ(cell(range, grade), testing_support::millimetre_text(micrometres))
                << cell_name(range, grade) << " is " << micrometres << " µm";
        }
    }
}

TEST(ToleranceTable, OnlyWholeGradesOneToTwelveHaveCells) {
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

struct RangeCase : testing_support::NamedRow {
    float main_parameter;
    std::optional<int> range;
};

class FindRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FindRange, PlacesTheMainParameter) {
    EXPECT_EQ(find_range(GetParam().main_parameter), GetParam().range);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bounds, FindRange,
    testing::Values(
        RangeCase{{"SmallestSubnormal"}, std::numeric_limits<float>::denorm_min(), 1},
        RangeCase{{"SmallestNormal"}, std::numeric_limits<float>::min(), 1},
        RangeCase{{"Fifty"}, 50.0F, 5},
        RangeCase{{"Zero"}, 0.0F, std::nullopt},
        RangeCase{{"NegativeZero"}, -0.0F, std::nullopt},
        RangeCase{{"Negative"}, -5.0F, std::nullopt},
        RangeCase{{"Infinity"}, kInf, std::nullopt},
        RangeCase{{"MinusInfinity"}, -kInf, std::nullopt},
        RangeCase{{"NaN"}, std::numeric_limits<float>::quiet_NaN(), std::nullopt}),
    testing_support::RowName{});
// clang-format on

// The standard's bounds, each closing its own range and opening the next
// one (the last opening none), and no ranges but those.
TEST(FindRange, EveryBoundBelongsToTheRangeBelow) {
    float lower = 0.0F;
    for (int k = 1; k <= kRangeCount; ++k) {
        const float upper = std::stof(std::string(testing_support::kStandardUpperBounds[k - 1]));
        EXPECT_EQ(range_bounds(k), (Bounds{lower, upper})) << "range " << k;
        EXPECT_EQ(find_range(upper), k) << upper;
        EXPECT_EQ(find_range(std::nextafter(upper, 0.0F)), k) << upper;
        const std::optional<int> next = k < kRangeCount ? std::optional(k + 1) : std::nullopt;
        EXPECT_EQ(find_range(std::nextafter(upper, kInf)), next) << upper;
        lower = upper;
    }
    // The empty range, (0, 0]; checked where the compiler rejects any
    // reading outside the bounds' array.
    static_assert(range_bounds(0) == Bounds{0.0F, 0.0F});
    static_assert(range_bounds(kRangeCount + 1) == Bounds{0.0F, 0.0F});
    EXPECT_EQ(range_bounds(-1), (Bounds{0.0F, 0.0F}));
}

}  // namespace
}  // namespace velkaro
