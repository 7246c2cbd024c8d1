// SPDX-License-Identifier: MIT
// Locale-independent readers for the numbers typed into the window's boxes.
// Texts are UTF-8 and are read as they look: the full-width forms
// U+FF01..U+FF5E count as their ASCII counterparts ("５０" is 50, "．" the
// decimal point, "，" a comma), the ideographic full stops "。" (U+3002) and
// "｡" (U+FF61) count as "." (a Chinese input method's period key types them:
// "１０。５" is 10.5), characters that draw as nothing (Unicode
// format characters, U+034F) are passed over wherever they stand, and the
// Unicode spaces U+00A0, U+2000..U+200A, U+202F, U+205F and U+3000 count
// as blanks. Every other non-ASCII character, and any ill-formed UTF-8,
// cannot be part of a number.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velkaro {

// Reads the leading number of `text`; nullopt when the text has none.
//  - Blanks (space, tab, line feed and the Unicode spaces) are ignored
//    wherever they stand; a carriage return is not a blank here.
//  - Accepted: an optional sign, digits with at most one "." (or "。"/"｡";
//    the only decimal point, whatever the locale), then an optional exponent:
//    "E" or "e", an optional sign and at least one digit.
//  - Reading stops at the first character that cannot continue the number;
//    an incomplete exponent ("1e", "1e+") is not part of it.
//  - No leading number: empty, "abc", "-", ".".
//  - No radix prefixes, no other exponent letters, no "inf" or "nan".
//  - Beyond the double range the result is +-infinity; below it, +-0.
[[nodiscard]] std::optional<double> leading_number(std::string_view text);

// The leading number as above, with where it stands in the text, so that
// what was left unread can be told.
struct LeadingNumber {
    double value;
    std::size_t begin;  // byte offset of its first character (after blanks and invisible ones)
    std::size_t end;    // one past its last character
    // Whether a digit, full-width ones included, follows it unread: "40,5",
    // "1,000" and "12.5.3", but not "50mm".
    bool digits_after;
};
[[nodiscard]] std::optional<LeadingNumber> read_leading_number(std::string_view text);

// Converts the whole of `text` to a number: blanks (space, tab, CR, LF and
// the Unicode spaces) may stand before and after it, everything else must
// be one number in the form above. nullopt otherwise ("", "abc", "-", "7e",
// "1 2", "0x10"). Out-of-range values become +-infinity or +-0 as above.
[[nodiscard]] std::optional<double> to_number(std::string_view text);

// Narrows to float rounding to nearest: too large becomes +-infinity, too
// small becomes +-0. Defined for every double, unlike a plain cast.
[[nodiscard]] float narrow_to_float(double value) noexcept;

}  // namespace velkaro
