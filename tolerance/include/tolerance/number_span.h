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
// part of a number. The numbers are those the main parameter's reading
// finds (number_reader.h), one after another from the start of the text:
// blanks and the characters that draw as nothing count inside a number but
// not at its ends ("5 0" is one number, read as 50), a second point or an
// incomplete exponent ends it ("12.5.3" is "12.5" and ".3"), and a sign
// right after a number or sign (past blanks) is a dash, not the start of the
// next one ("40-50" is "40" and "50"). So a double-click on the leading
// number selects exactly what a query reads. A position beside characters
// of no width is beside what lies beyond them, as on screen. Any text and
// any position are accepted; a position past the end counts as the end.
[[nodiscard]] std::optional<TextSpan> number_span(std::u16string_view text, std::size_t position);

}  // namespace velkaro
