// SPDX-License-Identifier: MIT
#include "tolerance/query.h"

#include "tolerance/number_reader.h"
#include "tolerance/tolerance_table.h"

namespace velkaro {

// Passes L through lenient reading, narrowing and the range lookup before the grade is converted,
// so the early return for an L outside the table leaves the grade empty.
QueryOutcome evaluate(std::string_view main_parameter, std::string_view grade) {
    QueryOutcome outcome;
    const auto number = read_leading_number(main_parameter);
    outcome.main_parameter_found = number.has_value();
    // Without a number L becomes 0, which no range holds, so such a text ends in `clear`.
    outcome.main_parameter = narrow_to_float(number ? number->value : 0.0);
    if (number && number->digits_after) {
        outcome.main_parameter_read =
            main_parameter.substr(number->begin, number->end - number->begin);
        outcome.main_parameter_unread = main_parameter.substr(number->end);
    }
    // The lookup sees the narrowed value: "1000.00001" rounds to 1000 in float and still lands in
    // range 11.
    const auto range = find_range(outcome.main_parameter);
    if (!range) {
        outcome.action = ResultAction::clear;
        outcome.bounds = {kRangeBounds.front(), kRangeBounds.back()};
        return outcome;
    }
    outcome.bounds = range_bounds(*range);
    outcome.grade = to_number(grade);
    if (const auto text = outcome.grade ? cell(*range, *outcome.grade) : std::nullopt) {
        outcome.action = ResultAction::show;
        outcome.text = *text;
    }
    // Otherwise not a number, or not one of the grades: what is shown stays.
    return outcome;
}

}  // namespace velkaro
