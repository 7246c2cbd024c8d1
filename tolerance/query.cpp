// SPDX-License-Identifier: MIT
#include "tolerance/query.h"

#include "tolerance/number_reader.h"
#include "tolerance/tolerance_table.h"

namespace velkaro {

QueryOutcome evaluate(std::string_view main_parameter, std::string_view grade) {
    QueryOutcome outcome;
    const auto number = leading_number(main_parameter);
    outcome.main_parameter_found = number.has_value();
    outcome.main_parameter = narrow_to_float(number.value_or(0.0));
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
