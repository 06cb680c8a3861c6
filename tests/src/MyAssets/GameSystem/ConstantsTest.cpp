/*
 * Checks that the alphabet constant holds exactly the 26 letters A to Z in order, comparing each
 * with its UTF-16 code unit.
 */
#include <gtest/gtest.h>

#include "MyAssets/GameSystem/Constants.h"

namespace {

TEST(ConstantsTest, AlphabetHoldsTheCapitalLettersInOrder) {
    ASSERT_EQ(Constants::Alphabet.size(), 26u);
    for (size_t i = 0; i < Constants::Alphabet.size(); ++i)
        EXPECT_EQ(Constants::Alphabet[i], static_cast<char16_t>(u'A' + i)) << i;
}

}  // namespace
