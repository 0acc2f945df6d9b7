/*
 * Runs byte strings through the UTF-8 decoder, as whole texts with Decode and one code point at a
 * time with Next, which moves an index the caller owns. Both tests pin how broken input is split,
 * since that decides how many U+FFFD come out and whether the text behind it survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Utf8.h"

namespace engine::utf8 {
namespace {

TEST(Utf8Test, BrokenSequencesReadAsOneReplacementEachAndLoseNothingAfter) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // A byte that cannot begin or continue a valid sequence is replaced alone: E0 80 AF gives
    // three U+FFFD, as 80 may not follow E0. A prefix that was valid until it broke off is
    // replaced as one: F0 9F 98 before A gives one.
    const std::vector<Case> cases = {
        {"ascii", "aZ~", U"aZ~"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"overlong NUL", std::string("\xC0\x80", 2), U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC1\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 lead", "\xF5\x80", U"\uFFFD\uFFFD"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut-off two bytes before a letter",
         "\xC3"
         "A",
         U"\uFFFDA"},
        {"cut-off three bytes before a letter",
         "\xE2"
         "A",
         U"\uFFFDA"},
        {"cut-off three bytes after one continuation",
         "\xE2\x82"
         "A",
         U"\uFFFDA"},
        {"cut-off four bytes before a letter",
         "\xF0\x9F\x98"
         "A",
         U"\uFFFDA"},
        {"cut-off before another sequence", "\xE2\xC3\xA9", U"\uFFFD\u00E9"},
        {"cut off at the end", "a\xE2\x82", U"a\uFFFD"},
        {"lone lead at the end", "a\xF0", U"a\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.name;
}

TEST(Utf8Test, NextAdvancesPastExactlyTheBytesItRead) {
    // The literal is split because a hex escape takes in every hex digit after it, and A is one.
    // E2 82 lacks its third byte, so the first call must stop at index 2, on the A.
    const std::string text =
        "\xE2\x82"
        "A\xC3\xA9";
    size_t i = 0;
    EXPECT_EQ(Next(text, i), U'\uFFFD');
    EXPECT_EQ(i, 2u);
    EXPECT_EQ(Next(text, i), U'A');
    EXPECT_EQ(Next(text, i), U'\u00E9');
    EXPECT_EQ(i, text.size());
}

}  // namespace
}  // namespace engine::utf8
