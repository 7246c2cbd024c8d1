// SPDX-License-Identifier: MIT
// Locale-independent readers for the numbers typed into the window's boxes.
// Texts are UTF-8; only ASCII characters can be part of a number.
#pragma once

#include <optional>
#include <string_view>

namespace velkaro {

// Reads the leading number of `text` and never fails.
//  - Blanks, tabs and line feeds are ignored wherever they stand.
//  - Accepted: an optional sign, digits with at most one "." (the only
//    decimal point, whatever the locale), then an optional exponent:
//    "E" or "e", an optional sign and at least one digit.
//  - Reading stops at the first character that cannot continue the number;
//    an incomplete exponent ("1e", "1e+") is not part of it.
//  - No leading number (empty, "abc", "-", ".") reads as 0.
//  - No radix prefixes, no other exponent letters, no "inf" or "nan".
//  - Beyond the double range the result is +-infinity; below it, +-0.
[[nodiscard]] double read_leading_number(std::string_view text);

// Converts the whole of `text` to a number: blanks (space, tab, CR, LF)
// may stand before and after it, everything else must be one number in the
// form above. nullopt otherwise ("", "abc", "-", "7e", "1 2", "0x10").
// Out-of-range values become +-infinity or +-0 as above.
[[nodiscard]] std::optional<double> to_number(std::string_view text);

// Narrows to float rounding to nearest: too large becomes +-infinity, too
// small becomes +-0. Defined for every double, unlike a plain cast.
[[nodiscard]] float narrow_to_float(double value) noexcept;

}  // namespace velkaro
