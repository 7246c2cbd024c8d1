// SPDX-License-Identifier: MIT
// libFuzzer target: any two texts through the query evaluation. Checks that
// the outcome is the standard's (from the tests' own copy of its table and
// bounds) and told in one well-formed line, and that both number readers
// agree with slow reference readers built independently from the rules
// (UTF-8 decoded and characters classed by ICU, digits converted by strtod in
// the C locale, narrowed to float by strtof from the exact value).
#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf8.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "support/standard_table.h"
#include "tolerance/explanation.h"
#include "tolerance/number_reader.h"
#include "tolerance/query.h"
#include "tolerance/tolerance_table.h"

namespace {

// Prints the broken check with both input texts and aborts, which libFuzzer records as a crash. It
// never returns, so code after a call may rely on the tested condition. The texts go through
// c_str(), so a text holding a NUL byte is printed only up to it.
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
    // One forward scan. i marks the end of what is accepted so far and moves past an exponent only
    // once that exponent is known to have digits.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t int_start = i;
    while (i < s.size() && digit(s[i])) {
        ++i;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "+."
    // are not.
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
        // j looks ahead while i stays before the 'e'. For "1e+x", j passes 'e' and '+' and finds
        // no digit, so the prefix remains "1"; for "1e3" i moves to the end.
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

// Expects text that number_prefix has accepted in full. That keeps out forms strtod would also
// take, such as "inf", "nan" or hexadecimal, and makes an end pointer needless. Empty text,
// meaning no number, gives 0.
double reference_convert(const std::string& number) {
    if (number.empty()) {
        return 0.0;
    }
    errno = 0;
    return std::strtod(number.c_str(), nullptr);  // overflow gives HUGE_VAL, underflow 0
}

// The ASCII character whose full-width form `c` is (its compatibility
// decomposition is <wide> and that one character), or 0.
char wide_form_of(UChar32 c) {
    if (u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE) != U_DT_WIDE) {
        return 0;
    }
    // ICU calls do nothing when handed an error code that already failed, so one check after both
    // calls is enough. A character without a decomposition gives a negative length, and one too
    // long for the buffer sets an error; both end as 0. For example, U+FF15 decomposes to the
    // single character '5'.
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&error);
    UChar decomposition[4];
    const std::int32_t length = unorm2_getRawDecomposition(nfkd, c, decomposition, 4, &error);
    if (U_FAILURE(error) || length != 1 || decomposition[0] <= u' ' || decomposition[0] >= 0x7F) {
        return 0;
    }
    return static_cast<char>(decomposition[0]);
}

// The text as it looks, in ASCII: characters that draw as nothing (format
// characters, the grapheme joiner) left out, the Unicode spaces other than
// the ogham one as a space, full-width forms as their ASCII characters, the
// ideographic full stop and its half-width form as '.', and any other
// non-ASCII character or ill-formed sequence as '#', which cannot be part of
// a number.
std::string as_seen(const std::string& text) {
    std::string seen;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence, which is why the loop header has no increment. It
        // sets c negative for an ill-formed sequence, so the property lookups below are guarded by
        // c >= 0.
        U8_NEXT(bytes, i, size, c);
        if (c >= 0 && c < 0x80) {
            // U+034F is a nonspacing mark rather than a format character, so the category test
            // alone would miss it. Dropping these characters joins their neighbours: "5", U+200B,
            // "0" is seen as "50".
            seen.push_back(static_cast<char>(c));
        } else if (c >= 0 && (u_charType(c) == U_FORMAT_CHAR || c == 0x034F)) {
            continue;
        } else if (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR && c != 0x1680) {
            // Half-width U+FF61 decomposes as <narrow>, not <wide>, and U+3002 has no
            // decomposition, so wide_form_of would give 0 for both and they would turn into '#'.
            seen.push_back(' ');
        } else if (c == 0x3002 || c == 0xFF61) {
            seen.push_back('.');
        } else if (const char ascii = c >= 0 ? wide_form_of(c) : 0; ascii != 0) {
            seen.push_back(ascii);
        } else {
            seen.push_back('#');
        }
    }
    return seen;
}

// Removes blanks before looking for the prefix, so "5 0mm" becomes "50mm" and yields "50". A
// carriage return is kept and therefore ends the number: "5\r0" yields "5". The result is empty
// when no number starts the text.
std::string reference_number(const std::string& text) {
    std::string compact;  // blanks, tabs and line feeds count nowhere
    for (const char c : as_seen(text)) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact.push_back(c);
        }
    }
    return compact.substr(0, number_prefix(compact));
}

double reference_lenient(const std::string& text) {
    return reference_convert(reference_number(text));
}

// Accepts a text only if all of it is one number once the blanks at both ends are cut, and here a
// carriage return counts as a blank. Blanks inside stay, so " 7 " gives 7 while "5 0" and "7x"
// give nothing.
std::optional<double> reference_strict(const std::string& whole_text) {
    const std::string text = as_seen(whole_text);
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
    // The empty test is needed on its own: for an empty text the prefix length 0 equals the size 0
    // and would pass as a number.
    if (trimmed.empty() || number_prefix(trimmed) != trimmed.size()) {
        return std::nullopt;
    }
    return reference_convert(trimmed);
}

// Compares bytes rather than values, so 0.0 and -0.0 differ and a reader that loses the sign of
// "-0" is caught. Use it only for types without padding, such as float and double.
template <typename Number>
bool same(Number a, Number b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Well-formed UTF-8 with no control characters, of a length that fits a
// tooltip line.
bool one_line(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    int characters = 0;
    // Counts code points, not bytes, so a three-byte character adds one to the length.
    for (std::int32_t i = 0; i < size; ++characters) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, size, c);
        // u_iscntrl is also true for format characters and the line and paragraph separators, so
        // these fail along with tabs and line feeds.
        if (c < 0 || u_iscntrl(c)) {
            return false;
        }
    }
    return characters > 0 && characters <= 80;
}

// L narrowed to float as the exact decimal value of the double, rounded once
// by strtof: correctly rounded, overflowing to infinity from halfway between
// FLT_MAX and 2^128 on.
float reference_narrow(double value) {
    char exact[1100];
    std::snprintf(exact, sizeof exact, "%.1000e", value);
    return std::strtof(exact, nullptr);
}

// The standard's range that holds L, from its bounds as data: 0-based, or
// none outside the table.
struct ReferenceRange {
    std::size_t index;
    float lower;
    float upper;
};
std::optional<ReferenceRange> reference_range(float main_parameter) {
    float lower = 0.0F;
    for (std::size_t k = 0; k < velkaro::testing_support::kStandardRanges; ++k) {
        const float upper = std::strtof(
            std::string(velkaro::testing_support::kStandardUpperBounds[k]).c_str(), nullptr);
        if (lower < main_parameter && main_parameter <= upper) {
            return ReferenceRange{k, lower, upper};
        }
        lower = upper;
    }
    return std::nullopt;
}

// The standard's column for a grade that is exactly one of 1..12.
std::optional<std::size_t> reference_column(std::optional<double> grade) {
    for (std::size_t g = 1; grade && g <= velkaro::testing_support::kStandardGrades; ++g) {
        if (*grade == static_cast<double>(g)) {
            return g - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string main = provider.ConsumeRandomLengthString();
    const std::string grade = provider.ConsumeRemainingBytesAsString();

    const velkaro::QueryOutcome outcome = velkaro::evaluate(main, grade);
    const float main_parameter = reference_narrow(reference_lenient(main));
    if (!same(outcome.main_parameter, main_parameter) ||
        outcome.main_parameter_found != !reference_number(main).empty()) {
        fail("the outcome's main parameter is not the one read", main, grade);
    }
    // What the standard's table gives, from the test's own copy of it.
    const auto range = reference_range(main_parameter);
    if (!range) {
        if (outcome.action != velkaro::ResultAction::clear) {
            fail("does not clear for a main parameter outside the table", main, grade);
        }
        if (outcome.bounds != velkaro::Bounds{0.0F, 1000.0F} || outcome.grade ||
            !outcome.text.empty()) {
            fail("a cleared outcome that is not the whole table's, or has a grade", main, grade);
        }
        if (velkaro::evaluate(main, "7") != outcome) {
            fail("the grade changes the outcome for a main parameter outside the table", main,
                 grade);
        }
    } else {
        if (outcome.bounds != velkaro::Bounds{range->lower, range->upper}) {
            fail("the outcome's range is not the standard's that holds L", main, grade);
        }
        const auto reference_grade = reference_strict(grade);
        if (outcome.grade.has_value() != reference_grade.has_value() ||
            (outcome.grade && !same(*outcome.grade, *reference_grade))) {
            fail("the outcome's grade is not the one read", main, grade);
        }
        if (const auto column = reference_column(reference_grade)) {
            const std::string text = velkaro::testing_support::millimetre_text(
                velkaro::testing_support::kStandardMicrometres[range->index][*column]);
            if (outcome.action != velkaro::ResultAction::show || outcome.text != text) {
                fail("does not show the standard's value for its range and grade", main, grade);
            }
        } else if (outcome.action != velkaro::ResultAction::leave_unchanged ||
                   !outcome.text.empty()) {
            fail("does not leave the result for a grade that is none of 1-12", main, grade);
        }
    }
    for (const bool result_box_was_empty : {false, true}) {
        if (!one_line(velkaro::explain(outcome, result_box_was_empty))) {
            fail("the explanation is not one well-formed line", main, grade);
        }
    }

    for (const std::string* text : {&main, &grade}) {
        if (!same(velkaro::leading_number(*text).value_or(0.0), reference_lenient(*text))) {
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
