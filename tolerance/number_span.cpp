// SPDX-License-Identifier: MIT
#include "tolerance/number_span.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "number_grammar.h"
#include "tolerance/unicode_text.h"

namespace velkaro {
namespace {

bool is_invisible_at(std::u16string_view text, std::size_t at) {
    return text[at] >= 0x80 &&
           unicode::is_invisible(unicode::decode_first(text.substr(at)).code_point);
}

// Where the character before `at` begins: a surrogate pair is one character.
std::size_t start_of_character_before(std::u16string_view text, std::size_t at) {
    const bool pair = at >= 2 && text[at - 1] >= 0xDC00 && text[at - 1] <= 0xDFFF &&
                      text[at - 2] >= 0xD800 && text[at - 2] <= 0xDBFF;
    return at - (pair ? 2 : 1);
}

}  // namespace

std::optional<TextSpan> number_span(std::u16string_view text, std::size_t position) {
    position = std::min(position, text.size());
    // Invisible characters have no width: a position beside one is also
    // beside the characters beyond it.
    std::size_t after = position;  // the character after the position
    while (after < text.size() && is_invisible_at(text, after)) {
        after += unicode::decode_first(text.substr(after)).length;
    }
    std::size_t before = position;  // one past the character before it
    while (before > 0 && is_invisible_at(text, start_of_character_before(text, before))) {
        before = start_of_character_before(text, before);
    }
    // The numbers of the text from its start, each read as a query reads the
    // main parameter, up to the one that holds the character after the
    // position; a sign right after a number (past blanks) is a dash, not the
    // start of the next one: "40-50" is two numbers, "40" and "50".
    std::optional<TextSpan> found_before;
    bool sign_can_begin = true;  // false right after a digit, point or sign
    std::size_t at = 0;
    while (at < text.size() && at <= after) {
        const unicode::Decoded decoded = unicode::decode_first(text.substr(at));
        const char32_t c = grammar::as_seen(decoded.code_point);
        if (unicode::is_invisible(decoded.code_point) ||
            (c < 0x80 && grammar::is_lenient_blank(static_cast<char>(c)))) {
            at += decoded.length;
            continue;
        }
        const bool sign = c == U'+' || c == U'-';
        const bool can_begin = (c >= U'0' && c <= U'9') || c == U'.' || (sign && sign_can_begin);
        if (!can_begin) {
            sign_can_begin = true;
            at += decoded.length;
            continue;
        }
        const grammar::Scan scan = grammar::scan_number(text.substr(at), grammar::is_lenient_blank);
        if (!scan.has_digits) {
            // A sign or point without digits: what follows it cannot begin with a sign.
            sign_can_begin = false;
            at += scan.stop;
            continue;
        }
        // The scan begins on this visible character: its number begins here.
        const TextSpan span{at, at + scan.end};
        if (after < span.end) {
            return span;
        }
        if (span.begin < before && before <= span.end) {
            found_before = span;
        }
        sign_can_begin = false;
        at = span.end;
    }
    return found_before;
}

}  // namespace velkaro
