#include "engine/core/Enum.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

enum class Mixed : int { Low = -5, Zero = 0, High = 200 };
enum class Narrow : int8_t { Mine = -40, Zero = 0 };  // probes past int8 must not wrap onto it
enum class Bytes : uint8_t { First = 0, Last = 255 };

TEST(EnumReflection, ListsEveryNamedValueOnceInValueOrder) {
    const auto& mixed = engine::EnumEntries<Mixed>();
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].first, Mixed::Low);
    EXPECT_EQ(mixed[0].second, "Low");
    EXPECT_EQ(mixed[2].second, "High");
    EXPECT_EQ(engine::EnumEntries<Narrow>().size(), 2u);
    EXPECT_EQ(engine::EnumEntries<Bytes>().size(), 2u);
}

TEST(EnumReflection, ParsesNamesCaseSensitively) {
    EXPECT_EQ(engine::EnumParse<Mixed>("High"), Mixed::High);
    EXPECT_FALSE(engine::EnumParse<Mixed>("high"));
    EXPECT_EQ(engine::EnumName(Narrow::Mine), "Mine");
    EXPECT_TRUE(engine::EnumName(static_cast<Mixed>(7)).empty());
}

}  // namespace
