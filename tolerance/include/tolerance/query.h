// SPDX-License-Identifier: MIT
// One query: from the main-parameter and grade texts to what the result box
// should do. Holds no state between queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tolerance/tolerance_table.h"

namespace velkaro {

enum class ResultAction {
    show,             // set the result box to `text`
    clear,            // set the result box to ""
    leave_unchanged,  // do not touch the result box
};

struct QueryOutcome {
    ResultAction action = ResultAction::leave_unchanged;
    std::string_view text;  // a table text for `show`, empty otherwise; static storage

    // What the answer rests on, so that the user can be told how the texts were read.
    float main_parameter = 0.0F;        // L as read and narrowed; 0 when the text has no number
    bool main_parameter_found = false;  // whether the text starts with a number
    Bounds bounds;  // the range that holds L; for `clear`, the whole table, which L lies outside
    std::optional<double> grade;  // as read; none when not read (`clear`) or not a number
    // When digits were left unread after L ("40,5"): the text read as L ("40") and all that
    // follows it (",5"), as typed. Both empty otherwise.
    std::string main_parameter_read;
    std::string main_parameter_unread;

    friend bool operator==(const QueryOutcome&, const QueryOutcome&) = default;
};

// The main parameter is read leniently, narrowed to float and placed in a
// range; outside the table the outcome is `clear` and the grade text is not
// even converted, so no grade text can change that outcome. Otherwise the
// grade text is converted strictly; a grade that is not one of 1..12, or not
// a number at all, leaves the result unchanged.
[[nodiscard]] QueryOutcome evaluate(std::string_view main_parameter, std::string_view grade);

}  // namespace velkaro
