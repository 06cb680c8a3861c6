/*
 * Checks the compile-time enum reflection: listing values with their names, parsing, naming, and
 * telling whether the listing is known to be complete. The enums are chosen for their ranges, with
 * negative values, the limits of eight bits, and values too far out for the default probe unless a
 * range is declared.
 */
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
    // A value without an enumerator gives an empty name, not an error.
    EXPECT_TRUE(engine::EnumName(static_cast<Mixed>(7)).empty());
}

enum class Wide : int { Near = 1, Far = 100000 };
enum class Declared : int { A = 1000, B = 1001 };

}  // namespace

// A specialization must stand in a namespace that encloses engine and come before the first use of
// the range, so the unnamed namespace is closed here and reopened below.
template <>
struct engine::EnumRange<Declared> {
    static constexpr int Min = 1000;
    // Inclusive: 1001 is itself probed, which is how B gets listed.
    static constexpr int Max = 1001;
};

namespace {

// Mixed is refused although its three values are found, because its underlying type could hold
// others outside the probe.
TEST(EnumReflection, IsKnownWholeOnlyForEightBitEnumsAndDeclaredRanges) {
    static_assert(engine::EnumReflectedWhole<Narrow> && engine::EnumReflectedWhole<Bytes>);
    static_assert(engine::EnumReflectedWhole<Declared>);
    static_assert(!engine::EnumReflectedWhole<Mixed> && !engine::EnumReflectedWhole<Wide>);
    // Why a wide enum is refused where every value matters: the probe cannot see Far.
    EXPECT_EQ(engine::EnumEntries<Wide>().size(), 1u);
    ASSERT_EQ(engine::EnumEntries<Declared>().size(), 2u);
    EXPECT_EQ(engine::EnumEntries<Declared>()[1].second, "B");
}

}  // namespace
