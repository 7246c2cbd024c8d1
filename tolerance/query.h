// SPDX-License-Identifier: MIT
// One query: from the main-parameter and grade texts to what the result box
// should do. Holds no state between queries.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velkaro {

enum class ResultAction {
    show,             // set the result box to `text`
    clear,            // set the result box to ""
    leave_unchanged,  // do not touch the result box
};

struct QueryOutcome {
    ResultAction action = ResultAction::leave_unchanged;
    std::string_view text;  // a table text for `show`, empty otherwise; static storage

    friend bool operator==(const QueryOutcome&, const QueryOutcome&) = default;
};

// Fetches the grade text; called at most once, and only when the main
// parameter lies inside the table.
using GradeTextSource = std::function<std::string()>;

// The main parameter is read leniently, narrowed to float and placed in a
// range; outside the table the outcome is `clear` and the grade is never
// fetched. Otherwise the grade text is converted strictly; a grade that is
// not one of 1..12, or not a number at all, leaves the result unchanged.
[[nodiscard]] QueryOutcome evaluate(std::string_view main_parameter_text,
                                    const GradeTextSource& grade_text);

}  // namespace velkaro
