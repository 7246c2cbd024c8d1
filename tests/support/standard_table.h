// SPDX-License-Identifier: MIT
// The straightness and flatness table as the standard prints it, in µm, for
// the tests to check the core's table and ranges against: written out here
// on its own, not taken from the core.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkaro::testing_support {

inline constexpr std::size_t kStandardRanges = 11;
inline constexpr std::size_t kStandardGrades = 12;

// The upper bound of each range of L, in mm; range 1 begins above 0.
inline constexpr std::string_view kStandardUpperBounds[kStandardRanges] = {
    "10", "16", "25", "40", "63", "100", "160", "250", "400", "630", "1000"};

// clang-format off
inline constexpr std::string_view kStandardMicrometres[kStandardRanges][kStandardGrades] = {
    {"0.2",  "0.4", "0.8", "1.2", "2",   "3",  "5",  "8",  "12",  "20",  "30",  "60"},
    {"0.25", "0.5", "1",   "1.5", "2.5", "4",  "6",  "10", "15",  "25",  "40",  "80"},
    {"0.3",  "0.6", "1.2", "2",   "3",   "5",  "8",  "12", "20",  "30",  "50",  "100"},
    {"0.4",  "0.8", "1.5", "2.5", "4",   "6",  "10", "15", "25",  "40",  "60",  "120"},
    {"0.5",  "1",   "2",   "3",   "5",   "8",  "12", "20", "30",  "50",  "80",  "150"},
    {"0.6",  "1.2", "2.5", "4",   "6",   "10", "15", "25", "40",  "60",  "100", "200"},
    {"0.8",  "1.5", "3",   "5",   "8",   "12", "20", "30", "50",  "80",  "120", "250"},
    {"1",    "2",   "4",   "6",   "10",  "15", "25", "40", "60",  "100", "150", "300"},
    {"1.2",  "2.5", "5",   "8",   "12",  "20", "30", "50", "80",  "120", "200", "400"},
    {"1.5",  "3",   "6",   "10",  "15",  "25", "40", "60", "100", "150", "250", "500"},
    {"2",    "4",   "8",   "12",  "20",  "30", "50", "80", "120", "200", "300", "600"},
};
// clang-format on

// A value under 1000 µm as the mm text the table shows: the decimal point
// moved three places to the left, without trailing zeros ("12" is "0.012").
inline std::string millimetre_text(std::string_view micrometres) {
    const std::size_t point = micrometres.find('.');
    const std::string whole(micrometres.substr(0, point));
    const std::string digits =
        whole + std::string(point == std::string_view::npos ? "" : micrometres.substr(point + 1));
    std::string text = "0." + std::string(3 - whole.size(), '0') + digits;
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

}  // namespace velkaro::testing_support
