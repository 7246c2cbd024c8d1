// SPDX-License-Identifier: MIT
#include "tolerance/explanation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "tolerance/tolerance_table.h"
#include "tolerance/unicode_text.h"

namespace velkaro {
namespace {

// Shortest text that reads back as the same value: L shows as the float it
// was narrowed to, so "10.0000001" shows as 10 and "1000.0001" as 1000.0001.
template <typename Number>
std::string number_text(Number value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-∞" : "∞";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string interval_text(const Bounds& bounds) {
    return number_text(bounds.lower) + " < L ≤ " + number_text(bounds.upper);
}

std::string no_grade_text(const QueryOutcome& outcome) {
    if (!outcome.grade) {
        return "公差等级不是数字";
    }
    return "公差等级 " + number_text(*outcome.grade) + " 不是 1–" + std::to_string(kGradeCount) +
           " 的等级";
}

// The longest line a tooltip shows whole, in characters.
constexpr std::size_t kLineCharacters = 80;

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

// A part of the typed text as it is quoted on one line: characters that draw
// as nothing left out, line breaks and other control characters as blanks,
// ill-formed bytes as U+FFFD, without the blanks it ends with, and cut to
// `room` characters, the last of them "…", when longer.
std::string quoted(std::string_view text, std::size_t room) {
    std::vector<std::string> characters;
    while (!text.empty()) {
        const unicode::Decoded decoded = unicode::decode_first(text);
        const char32_t c = decoded.code_point;
        if (c == unicode::kIllFormed) {
            characters.emplace_back("\uFFFD");
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            characters.emplace_back(" ");
        } else if (!unicode::is_invisible(c)) {
            characters.emplace_back(text.substr(0, decoded.length));
        }
        text.remove_prefix(decoded.length);
    }
    while (!characters.empty() && characters.back() == " ") {
        characters.pop_back();
    }
    if (characters.size() > room) {
        characters.resize(room - 1);
        characters.emplace_back("…");
    }
    std::string line;
    for (const std::string& character : characters) {
        line += character;
    }
    return line;
}

// Says which part of the main-parameter text L was read from when digits
// were left after it, which the reading rules pass over; the quoted parts are
// cut so that the whole line stays one tooltip line.
std::string with_unread_note(const QueryOutcome& outcome, std::string line) {
    if (outcome.main_parameter_unread.empty()) {
        return line;
    }
    constexpr std::size_t kNoteCharacters = 15;  // "主参数只读了“”，没有读“”；"
    const std::size_t used = character_count(line) + kNoteCharacters;
    const std::size_t room = used < kLineCharacters ? kLineCharacters - used : 0;
    const std::string read =
        quoted(outcome.main_parameter_read, std::max<std::size_t>(1, room / 2));
    const std::size_t left = room > character_count(read) ? room - character_count(read) : 0;
    const std::string unread =
        quoted(outcome.main_parameter_unread, std::max<std::size_t>(1, left));
    return "主参数只读了“" + read + "”，没有读“" + unread + "”；" + line;
}

std::string explain_outcome(const QueryOutcome& outcome, bool result_box_was_empty) {
    const std::string main_parameter = "L = " + number_text(outcome.main_parameter) + " mm";
    switch (outcome.action) {
        case ResultAction::show:
            return main_parameter + "（" + interval_text(outcome.bounds) + "），" +
                   number_text(outcome.grade.value_or(0.0)) + " 级：" + std::string(outcome.text) +
                   " mm = " + micrometre_text(outcome.text) + " µm";
        case ResultAction::clear:
            return (outcome.main_parameter_found
                        ? main_parameter + " "
                        : "主参数开头没有数，读作 " + main_parameter + "，") +
                   "不在 " + interval_text(outcome.bounds) + " mm 之内";
        case ResultAction::leave_unchanged:
            return no_grade_text(outcome) +
                   (result_box_was_empty ? "，查不到公差值" : "；显示的仍是之前查询的结果");
    }
    return {};
}

}  // namespace

std::string explain(const QueryOutcome& outcome, bool result_box_was_empty) {
    return with_unread_note(outcome, explain_outcome(outcome, result_box_was_empty));
}

std::string spoken_explanation(const QueryOutcome& outcome, bool result_box_was_empty) {
    const std::string line = explain(outcome, result_box_was_empty);
    return outcome.action == ResultAction::clear ? "公差值已清空：" + line : line;
}

std::string micrometre_text(std::string_view millimetre_text) {
    const std::size_t point = millimetre_text.find('.');
    std::string digits(millimetre_text.substr(0, point));
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : millimetre_text.substr(point + 1);
    for (int moved = 0; moved < 3; ++moved) {
        digits.push_back(fraction.empty() ? '0' : fraction.front());
        fraction.remove_prefix(fraction.empty() ? 0 : 1);
    }
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() - 1 : first);
    if (!fraction.empty()) {
        digits += '.';
        digits += fraction;
    }
    return digits;
}

}  // namespace velkaro
