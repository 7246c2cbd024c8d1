// SPDX-License-Identifier: MIT
#include "tolerance/number_span.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tolerance/unicode_text.h"

namespace velkaro {
namespace {

enum class Kind : unsigned char { other, invisible, digit, point, sign, exponent };

Kind kind_of(char32_t c) {
    const char32_t ascii = unicode::fold_full_width(c);
    if (ascii >= U'0' && ascii <= U'9') {
        return Kind::digit;
    }
    if (ascii == U'.' || c == U'\u3002' || c == U'\uFF61') {
        return Kind::point;
    }
    if (ascii == U'+' || ascii == U'-') {
        return Kind::sign;
    }
    if (ascii == U'e' || ascii == U'E') {
        return Kind::exponent;
    }
    return unicode::is_invisible(c) ? Kind::invisible : Kind::other;
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The kind of each unit as the character it belongs to; both units of a
// surrogate pair get the pair's kind.
std::vector<Kind> kinds_of(std::u16string_view text) {
    std::vector<Kind> kinds(text.size(), Kind::other);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            const char32_t c =
                0x10000 + ((char32_t{text[i]} - 0xD800) << 10U) + (char32_t{text[i + 1]} - 0xDC00);
            kinds[i] = kinds[i + 1] = kind_of(c);
            ++i;
        } else {
            kinds[i] = kind_of(text[i]);
        }
    }
    return kinds;
}

// Signs and exponent letters that cannot be part of a number become other
// characters. Their neighbours are looked up past invisible characters, in
// tables filled once, so that no text takes more than linear time.
void drop_stray_signs_and_letters(std::vector<Kind>& kinds) {
    const std::size_t size = kinds.size();
    std::vector<Kind> before(size, Kind::other);  // the kind of the nearest visible unit before
    for (std::size_t i = 1; i < size; ++i) {
        before[i] = kinds[i - 1] == Kind::invisible ? before[i - 1] : kinds[i - 1];
    }
    std::vector<std::size_t> after(size, size);  // the nearest visible unit after, or size
    for (std::size_t i = size; i-- > 1;) {
        after[i - 1] = kinds[i] == Kind::invisible ? after[i] : i;
    }
    const auto kind_at = [&kinds, size](std::size_t i) {
        return i < size ? kinds[i] : Kind::other;
    };
    const auto starts_digits = [](Kind k) { return k == Kind::digit || k == Kind::point; };
    // Changed in place: a unit's decision reads its own kind, the tables, and only kinds after it,
    // none of which an earlier decision has changed.
    for (std::size_t i = 0; i < size; ++i) {
        const Kind next = kind_at(after[i]);
        if (kinds[i] == Kind::sign) {
            const bool can_begin =
                before[i] != Kind::digit && before[i] != Kind::point && before[i] != Kind::sign;
            if (!can_begin || !starts_digits(next)) {
                kinds[i] = Kind::other;
            }
        } else if (kinds[i] == Kind::exponent) {
            const bool exponent_follows =
                next == Kind::digit ||
                (next == Kind::sign && after[i] < size && kind_at(after[after[i]]) == Kind::digit);
            if (!starts_digits(before[i]) || !exponent_follows) {
                kinds[i] = Kind::other;
            }
        }
    }
}

}  // namespace

std::optional<TextSpan> number_span(std::u16string_view text, std::size_t position) {
    std::vector<Kind> kinds = kinds_of(text);
    drop_stray_signs_and_letters(kinds);
    position = std::min(position, text.size());
    // Invisible characters have no width: a position beside one is also
    // beside the characters beyond it.
    std::size_t at = position;
    if (at == text.size() || kinds[at] == Kind::other) {
        if (at == 0 || kinds[at - 1] == Kind::other) {
            return std::nullopt;
        }
        --at;
    }
    std::size_t begin = at;
    while (begin > 0 && kinds[begin - 1] != Kind::other) {
        --begin;
    }
    std::size_t end = at + 1;
    while (end < text.size() && kinds[end] != Kind::other) {
        ++end;
    }
    const auto first = kinds.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = kinds.begin() + static_cast<std::ptrdiff_t>(end);
    if (std::find(first, last, Kind::digit) == last) {
        return std::nullopt;
    }
    while (kinds[begin] == Kind::invisible) {
        ++begin;
    }
    while (kinds[end - 1] == Kind::invisible) {
        --end;
    }
    return TextSpan{begin, end};
}

}  // namespace velkaro
