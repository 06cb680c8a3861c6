/*
 * Checks a list that announces its additions. Add inserts the item first and then pushes an event
 * with index and value to the subscribers before it returns, while removals change the list
 * without an event. A bad index throws and leaves the items as they were.
 */
#include "engine/rx/ReactiveCollection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/RxTestSupport.h"

namespace engine::rx {
namespace {

using tests::Tag;

TEST(ReactiveCollectionTest, AddPushesInsideTheCallWithTheItemAlreadyInserted) {
    ReactiveCollection<std::string> hand;
    std::vector<std::string> log;
    // The entry joins the event's index and value with the count and the item read back from the
    // list: "A0x1x" means index 0, value x, count already 1, and x found at 0.
    hand.ObserveAdd().Subscribe([&](const CollectionAddEvent<std::string>& added) {
        log.push_back(Tag(Tag("A", added.Index) + added.Value, hand.Count()) + hand[added.Index]);
    });
    hand.ObserveAdd().Subscribe([&](const CollectionAddEvent<std::string>& added) {
        log.push_back(Tag("B", added.Index) + added.Value);
    });

    hand.Add("x");
    log.push_back("after x");
    hand.Add("y");
    EXPECT_EQ(log, (std::vector<std::string>{"A0x1x", "B0x", "after x", "A1y2y", "B1y"}));
    // Repeated calls return the same stream object, not a fresh one.
    EXPECT_EQ(&hand.ObserveAdd(), &hand.ObserveAdd());
}

TEST(ReactiveCollectionTest, RemovalsKeepOrderAndPushNothing) {
    ReactiveCollection<int> items;
    int events = 0;
    for (int value : {1, 2, 1, 3})
        items.Add(value);
    // Subscribed after the four additions, so the count starts at zero.
    items.ObserveAdd().Subscribe([&](const CollectionAddEvent<int>&) { ++events; });

    EXPECT_TRUE(items.Remove(1));  // the first occurrence only
    EXPECT_FALSE(items.Remove(7));
    // The first removal left 2, 1, 3, so index 1 is the remaining 1.
    items.RemoveAt(1);
    EXPECT_EQ(std::vector<int>(items.begin(), items.end()), (std::vector<int>{2, 3}));
    EXPECT_TRUE(items.Contains(3));
    EXPECT_FALSE(items.Contains(1));
    EXPECT_EQ(events, 0);

    items.Add(4);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(items.at(2), 4);
}

TEST(ReactiveCollectionTest, IndexPastTheItemsThrowsOutOfRange) {
    ReactiveCollection<int> items;
    items.Add(10);
    items.Add(20);
    // With two items, 2 is the first index past the end, and -1 covers the lower bound.
    for (int index : {-1, 2, 5}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(items.at(index), std::out_of_range);
        EXPECT_THROW(items[index], std::out_of_range);
        try {
            items.RemoveAt(index);
            // ADD_FAILURE lets the loop go on to the other indices, where FAIL would leave the
            // test.
            ADD_FAILURE() << "RemoveAt did not throw";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(Tag("index ", index)), std::string::npos);
        }
        EXPECT_EQ(items.Count(), 2);
    }
}

}  // namespace
}  // namespace engine::rx
