// SPDX-License-Identifier: MIT
// Which characters around a position form one number, for selecting a whole
// number at once (a double-click in a box). The text is UTF-16 because the
// text boxes count their positions in UTF-16 units, so both pass through
// unconverted.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velkaro {

// [begin, end) in UTF-16 units.
struct TextSpan {
    std::size_t begin;
    std::size_t end;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The number at `position` (a boundary between units; the character after
// it counts first, then the one before it), or nullopt when neither is
// part of a number. A number is a run of digits and decimal points (".",
// "。" U+3002, "｡" U+FF61), a sign where one can begin a number (not after a
// digit or point, and before a digit or point), and an exponent letter
// ("e", "E") between a digit or point and a digit or a signed digit; the
// full-width forms count as their ASCII counterparts, and the characters
// that draw as nothing count inside a run but not at its ends (a position
// beside them is beside what lies beyond them, as on screen). A run must
// hold a digit: "e", "-" and "." alone are no number. Any text and any
// position are accepted; a position past the end counts as the end.
[[nodiscard]] std::optional<TextSpan> number_span(std::u16string_view text, std::size_t position);

}  // namespace velkaro
