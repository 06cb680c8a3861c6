/*
 * Runs DecodeUtf8 over a table of valid and malformed byte strings and compares the resulting code
 * points.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, DecodesCodePointsAndReplacesMalformedSequences) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // A malformed sequence yields one U+FFFD as a whole, so the three surrogate bytes give a
    // single one. A byte that cuts a sequence short is still decoded, as the A after C3 shows. Two
    // literals are split because b and A are hex digits and would extend the escape.
    const Case cases[] = {
        {"ascii", "Now Loading.", U"Now Loading."},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE3\x82\xAC", U"\u30AC"},
        {"four bytes", "\xF0\x9F\x94\xA9", U"\U0001F529"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end", "a\xE3\x82", U"a\uFFFD"},
        {"truncated before ascii",
         "\xC3"
         "A",
         U"\uFFFDA"},
        {"overlong", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead", "\xFF", U"\uFFFD"},
        {"empty", "", U""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace engine
