// SPDX-License-Identifier: MIT
#include "tolerance/tolerance_table.h"

namespace velkaro {
namespace {

// Kept as texts, so a result is shown exactly as the table prints it
// ("0.1", never "0.10" or "0.1000000015").
constexpr std::string_view kCells[kRangeCount][kGradeCount] = {
    {"0.0002", "0.0004", "0.0008", "0.0012", "0.002", "0.003", "0.005", "0.008", "0.012", "0.02",
     "0.03", "0.06"},
    {"0.00025", "0.0005", "0.001", "0.0015", "0.0025", "0.004", "0.006", "0.01", "0.015", "0.025",
     "0.04", "0.08"},
    {"0.0003", "0.0006", "0.0012", "0.002", "0.003", "0.005", "0.008", "0.012", "0.02", "0.03",
     "0.05", "0.1"},
    {"0.0004", "0.0008", "0.0015", "0.0025", "0.004", "0.006", "0.01", "0.015", "0.025", "0.04",
     "0.06", "0.12"},
    {"0.0005", "0.001", "0.002", "0.003", "0.005", "0.008", "0.012", "0.02", "0.03", "0.05", "0.08",
     "0.15"},
    {"0.0006", "0.0012", "0.0025", "0.004", "0.006", "0.01", "0.015", "0.025", "0.04", "0.06",
     "0.1", "0.2"},
    {"0.0008", "0.0015", "0.003", "0.005", "0.008", "0.012", "0.02", "0.03", "0.05", "0.08", "0.12",
     "0.25"},
    {"0.001", "0.002", "0.004", "0.006", "0.01", "0.015", "0.025", "0.04", "0.06", "0.1", "0.15",
     "0.3"},
    {"0.0012", "0.0025", "0.005", "0.008", "0.012", "0.02", "0.03", "0.05", "0.08", "0.12", "0.2",
     "0.4"},
    {"0.0015", "0.003", "0.006", "0.01", "0.015", "0.025", "0.04", "0.06", "0.1", "0.15", "0.25",
     "0.5"},
    {"0.002", "0.004", "0.008", "0.012", "0.02", "0.03", "0.05", "0.08", "0.12", "0.2", "0.3",
     "0.6"},
};

}  // namespace

// Finds a table text in two steps, both linear scans over 1-based indexes: find_range turns L into
// a range, and cell takes that range with a grade. Neither clamps, so a value outside the table
// gives nullopt. Adjacent ranges share a bound that belongs to the lower one, so at most one range
// matches: 10 is in range 1, 10.5 in range 2.
std::optional<int> find_range(float main_parameter) noexcept {
    // NaN fails every comparison and so falls through to nullopt.
    for (int k = 1; k <= kRangeCount; ++k) {
        const Bounds bounds = range_bounds(k);
        if (main_parameter > bounds.lower && main_parameter <= bounds.upper) {
            return k;
        }
    }
    // Reached by 0 and negatives, which fail the first lower bound, and by values above 1000,
    // which fail the last upper one.
    return std::nullopt;
}

std::optional<std::string_view> cell(int range, double grade) noexcept {
    // Checked before indexing, since range 0 would read row -1.
    if (range < 1 || range > kRangeCount) {
        return std::nullopt;
    }
    for (int column = 1; column <= kGradeCount; ++column) {
        // Exact equality on purpose: 7.5 or 6.9999999 is not a grade.
        if (grade == static_cast<double>(column)) {
            // The array counts from 0: range 2 with grade 3 reads kCells[1][2], "0.001". The view
            // points at a string literal, so it stays valid after the call.
            return kCells[range - 1][column - 1];
        }
    }
    return std::nullopt;
}

}  // namespace velkaro
