// SPDX-License-Identifier: MIT
#include "support/explanation_texts.h"

#include <array>
#include <limits>
#include <set>
#include <string_view>

#include "tolerance/explanation.h"
#include "tolerance/query.h"
#include "tolerance/tolerance_table.h"
#include "tolerance/unicode_text.h"

namespace velkaro::testing_support {
namespace {

// Each kind once. Without a default, -Wswitch (an error in the ci build)
// stops a new kind from going unlisted.
constexpr bool listed(ResultAction action) {
    switch (action) {
        case ResultAction::show:
        case ResultAction::clear:
        case ResultAction::leave_unchanged:
            return true;
    }
    return false;
}
constexpr std::array kActions = {ResultAction::show, ResultAction::clear,
                                 ResultAction::leave_unchanged};
static_assert(listed(kActions[0]) && listed(kActions[1]) && listed(kActions[2]));

void add(std::vector<std::string>& texts, const QueryOutcome& outcome) {
    for (const bool result_box_was_empty : {false, true}) {
        texts.push_back(explain(outcome, result_box_was_empty));
    }
}

void add_query(std::vector<std::string>& texts, std::string_view main_parameter,
               std::string_view grade) {
    add(texts, evaluate(main_parameter, grade));
}

}  // namespace

std::vector<std::string> every_explanation_kind() {
    std::vector<std::string> texts;
    // A value shown: the upper bound of every range, with every grade.
    for (std::size_t range = 1; range < kRangeBounds.size(); ++range) {
        for (int grade = 1; grade <= kGradeCount; ++grade) {
            add_query(texts, std::to_string(kRangeBounds[range]), std::to_string(grade));
        }
    }
    // Cleared: outside the table, with a number and without one.
    for (const std::string_view main_parameter :
         {"0", "-5", "1000.001", "2e3", "1e39", "-1e39", "1e-50", "abc", "", "-", "."}) {
        add_query(texts, main_parameter, "7");
    }
    // Left as it was: a grade outside the list, and one that is not a number.
    for (const std::string_view grade :
         {"0", "13", "-1", "7.5", "1e-5", "1e400", "-1e400", "七", "", "abc", "7e"}) {
        add_query(texts, "50", grade);
    }
    // Each kind with digits left unread after L, quoted in part when long.
    for (const std::string_view main_parameter : {"40,5", "2000,5", "50,12345678901234567890"}) {
        for (const std::string_view grade : {"7", "13"}) {
            add_query(texts, main_parameter, grade);
        }
    }
    // Every kind with the values the readers never give (NaN), so no
    // character of the numbers' texts is missed.
    constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const ResultAction action : kActions) {
        for (const float value : {kNotANumber, kInfinity, -kInfinity, -1.5e-7F}) {
            for (const bool found : {false, true}) {
                QueryOutcome outcome;
                outcome.action = action;
                outcome.text = "0.012";
                outcome.main_parameter = value;
                outcome.main_parameter_found = found;
                outcome.bounds = {value, value};
                add(texts, outcome);
                outcome.grade = static_cast<double>(value);
                add(texts, outcome);
            }
        }
    }
    return texts;
}

std::u32string distinct_characters(const std::vector<std::string>& texts) {
    std::set<char32_t> characters;
    for (std::string_view text : texts) {
        while (!text.empty()) {
            const unicode::Decoded decoded = unicode::decode_first(text);
            characters.insert(decoded.code_point);
            text.remove_prefix(decoded.length);
        }
    }
    return {characters.begin(), characters.end()};
}

}  // namespace velkaro::testing_support
