// SPDX-License-Identifier: MIT
// libFuzzer target: any two texts through the query evaluation. Checks that
// the outcome is well-formed and that both number readers agree with slow
// reference readers built independently from the rules (digits converted by
// strtod in the C locale, a second exact conversion).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "tolerance/number_reader.h"
#include "tolerance/query.h"
#include "tolerance/tolerance_table.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& main, const std::string& grade) {
    std::fprintf(stderr, "%s\nmain parameter: \"%s\"\ngrade: \"%s\"\n", what, main.c_str(),
                 grade.c_str());
    std::abort();
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of `s` of the form
//   [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits]
std::size_t number_prefix(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t int_start = i;
    while (i < s.size() && digit(s[i])) {
        ++i;
    }
    std::size_t digits = i - int_start;
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac_start = ++i;
        while (i < s.size() && digit(s[i])) {
            ++i;
        }
        digits += i - frac_start;
    }
    if (digits == 0) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const std::size_t exp_start = j;
        while (j < s.size() && digit(s[j])) {
            ++j;
        }
        if (j > exp_start) {
            i = j;
        }
    }
    return i;
}

double reference_convert(const std::string& number) {
    if (number.empty()) {
        return 0.0;
    }
    errno = 0;
    return std::strtod(number.c_str(), nullptr);  // overflow gives HUGE_VAL, underflow 0
}

double reference_lenient(const std::string& text) {
    std::string compact;  // blanks, tabs and line feeds count nowhere
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact.push_back(c);
        }
    }
    return reference_convert(compact.substr(0, number_prefix(compact)));
}

std::optional<double> reference_strict(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    const std::string trimmed = text.substr(first, last - first);
    if (trimmed.empty() || number_prefix(trimmed) != trimmed.size()) {
        return std::nullopt;
    }
    return reference_convert(trimmed);
}

bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const std::set<std::string_view>& table_texts() {
    static const std::set<std::string_view> texts = [] {
        std::set<std::string_view> all;
        for (int range = 1; range <= velkaro::kRangeCount; ++range) {
            for (int grade = 1; grade <= velkaro::kGradeCount; ++grade) {
                all.insert(*velkaro::cell(range, grade));
            }
        }
        return all;
    }();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string main = provider.ConsumeRandomLengthString();
    const std::string grade = provider.ConsumeRemainingBytesAsString();

    int fetches = 0;
    const velkaro::QueryOutcome outcome = velkaro::evaluate(main, [&] {
        ++fetches;
        return grade;
    });
    switch (outcome.action) {
        case velkaro::ResultAction::show:
            if (table_texts().count(outcome.text) == 0) {
                fail("shows a text that is not in the table", main, grade);
            }
            break;
        case velkaro::ResultAction::clear:
            if (fetches != 0) {
                fail("fetched the grade for a main parameter outside the table", main, grade);
            }
            [[fallthrough]];
        case velkaro::ResultAction::leave_unchanged:
            if (!outcome.text.empty()) {
                fail("a text with an outcome that shows none", main, grade);
            }
            break;
        default:
            fail("an outcome of no known kind", main, grade);
    }
    if (fetches > 1) {
        fail("fetched the grade more than once", main, grade);
    }

    for (const std::string* text : {&main, &grade}) {
        if (!same(velkaro::read_leading_number(*text), reference_lenient(*text))) {
            fail("lenient reading disagrees with the reference", main, grade);
        }
        const auto strict = velkaro::to_number(*text);
        const auto reference = reference_strict(*text);
        if (strict.has_value() != reference.has_value() || (strict && !same(*strict, *reference))) {
            fail("strict conversion disagrees with the reference", main, grade);
        }
    }
    return 0;
}
