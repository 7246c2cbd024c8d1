// SPDX-License-Identifier: MIT
// Prints the distinct characters of every kind of explanation the core
// gives (UTF-8, in code point order, one line), for tools/make_caption_font.
// With --texts, prints the explanations themselves, one a line.
#include <cstdio>
#include <string>
#include <string_view>

#include "support/explanation_texts.h"

namespace {

void put_utf8(char32_t c) {
    if (c < 0x80) {
        std::putchar(static_cast<int>(c));
    } else if (c < 0x800) {
        std::putchar(static_cast<int>(0xC0 | (c >> 6)));
        std::putchar(static_cast<int>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        std::putchar(static_cast<int>(0xE0 | (c >> 12)));
        std::putchar(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        std::putchar(static_cast<int>(0x80 | (c & 0x3F)));
    } else {
        std::putchar(static_cast<int>(0xF0 | (c >> 18)));
        std::putchar(static_cast<int>(0x80 | ((c >> 12) & 0x3F)));
        std::putchar(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        std::putchar(static_cast<int>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto texts = velkaro::testing_support::every_explanation_kind();
    if (argc == 2 && std::string_view(argv[1]) == "--texts") {
        for (const std::string& text : texts) {
            std::puts(text.c_str());
        }
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: explanation_characters [--texts]\n", stderr);
        return 2;
    }
    for (const char32_t c : velkaro::testing_support::distinct_characters(texts)) {
        put_utf8(c);
    }
    std::putchar('\n');
    return 0;
}
