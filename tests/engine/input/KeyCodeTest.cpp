/*
 * Checks the parsing of key names into numeric codes, both for the accepted spellings and for text
 * that must throw.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(KeyCodeTest, MemberNamesParseCaseSensitivelyAndDigitsAsNumbers) {
    struct Case {
        const char* Text;
        int Expected;
    };
    // Letter names give lower-case character codes, so "A" is 97. "Alpha5" gives 53, the character
    // code of '5', while the bare digit "7" gives the number 7.
    const Case cases[] = {{"A", 97},     {"Z", 122},     {"M", 109}, {"None", 0},
                          {"Space", 32}, {"Alpha5", 53}, {"0", 0},   {"7", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(ParseKeyCode(c.Text)), c.Expected) << c.Text;
}

TEST(KeyCodeTest, OtherTextIsRefused) {
    for (const char* text : {"a", "", " ", "-1", "?", "AB"})
        EXPECT_THROW(ParseKeyCode(text), std::invalid_argument) << '"' << text << '"';
}

}  // namespace
}  // namespace engine
