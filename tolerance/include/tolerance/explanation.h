// SPDX-License-Identifier: MIT
// The line shown with a result that says what it rests on, so that a
// misread text or a stale value never goes unnoticed.
#pragma once

#include <string>
#include <string_view>

#include "tolerance/query.h"

namespace velkaro {

// One short line in the program's language (UTF-8): L as read and narrowed,
// its range, the grade and the value in mm and µm; or why there is no value.
// It begins with the part of the main-parameter text that was read and the
// part that was not, when digits were left unread ("40,5").
// `result_box_was_empty` tells, for an outcome that leaves the result box as
// it was, whether the box shows an earlier query's value or nothing.
[[nodiscard]] std::string explain(const QueryOutcome& outcome, bool result_box_was_empty);

// The same line as a screen reader says it after the result box's value:
// for a cleared box, which sounds like any empty box, it says first that
// the box was cleared.
[[nodiscard]] std::string spoken_explanation(const QueryOutcome& outcome,
                                             bool result_box_was_empty);

// A table text in mm ("0.012") as µm ("12"), exactly: the decimal point
// moves, no arithmetic rounds.
[[nodiscard]] std::string micrometre_text(std::string_view millimetre_text);

}  // namespace velkaro
