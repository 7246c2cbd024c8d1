// SPDX-License-Identifier: MIT
#include "tolerance/query.h"

#include "tolerance/number_reader.h"
#include "tolerance/tolerance_table.h"

namespace velkaro {

QueryOutcome evaluate(std::string_view main_parameter_text, const GradeTextSource& grade_text) {
    const float main_parameter = narrow_to_float(read_leading_number(main_parameter_text));
    const auto range = find_range(main_parameter);
    if (!range) {
        return {ResultAction::clear, {}};
    }
    const auto grade = to_number(grade_text());
    if (const auto text = grade ? cell(*range, *grade) : std::nullopt) {
        return {ResultAction::show, *text};
    }
    // Not a number, or not one of the grades: what is shown stays.
    return {ResultAction::leave_unchanged, {}};
}

}  // namespace velkaro
