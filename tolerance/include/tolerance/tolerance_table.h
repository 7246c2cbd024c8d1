// SPDX-License-Identifier: MIT
// The straightness and flatness tolerance table: 11 ranges of the main
// parameter L (mm) by tolerance grades 1..12, values in mm as display texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velkaro {

inline constexpr int kRangeCount = 11;
inline constexpr int kGradeCount = 12;

// Range k (1-based) is (kRangeBounds[k-1], kRangeBounds[k]]; all exact in float.
inline constexpr std::array<float, kRangeCount + 1> kRangeBounds = {
    0.0F, 10.0F, 16.0F, 25.0F, 40.0F, 63.0F, 100.0F, 160.0F, 250.0F, 400.0F, 630.0F, 1000.0F};

// A range of the main parameter: lower < L <= upper, in mm.
struct Bounds {
    float lower = 0.0F;
    float upper = 0.0F;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The bounds of range 1..11; for any other index the empty (0, 0], which
// holds no main parameter.
[[nodiscard]] constexpr Bounds range_bounds(int range) noexcept {
    if (range < 1 || range > kRangeCount) {
        return {};
    }
    return {kRangeBounds[static_cast<std::size_t>(range - 1)],
            kRangeBounds[static_cast<std::size_t>(range)]};
}

// Range index 1..11, or nullopt for 0 and below, above 1000, or NaN.
[[nodiscard]] std::optional<int> find_range(float main_parameter) noexcept;

// The cell's text for a range 1..11 and a grade that equals one of 1..12
// exactly; nullopt for any other grade (0, 13, 7.5, -1, NaN) or range.
[[nodiscard]] std::optional<std::string_view> cell(int range, double grade) noexcept;

}  // namespace velkaro
