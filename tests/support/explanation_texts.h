// SPDX-License-Identifier: MIT
// Every kind of line the core explains a query with, for the caption font:
// its generator takes the characters from these, and its test checks them.
#pragma once

#include <string>
#include <vector>

namespace velkaro::testing_support {

// Lines for every outcome kind: a value shown for every cell of the table,
// the result cleared with and without a number (and at the numbers' limits),
// and the result left as it was, stale or empty, for a grade outside the
// list and for one that is not a number, and each kind with digits left
// unread after L, quoted whole and cut short. Made by the core's own evaluate()
// and explain(), so a new text there is found here.
[[nodiscard]] std::vector<std::string> every_explanation_kind();

// The distinct characters of `texts` (UTF-8), in code point order.
[[nodiscard]] std::u32string distinct_characters(const std::vector<std::string>& texts);

}  // namespace velkaro::testing_support
