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
    if (!grade) {
        return {ResultAction::leave_unchanged, {}};
    }
    if (const auto text = cell(*range, *grade)) {
        return {ResultAction::show, *text};
    }
    return {ResultAction::leave_unchanged, {}};
}

}  // namespace velkaro
