/*
 * Checks a value that can be observed. Subscribing delivers the current value to the new
 * subscriber at once, and SetValue then pushes to the subscribers inside the call, but not when
 * the new value equals the old. The last two tests cover an assignment made from within a push and
 * the end of the property itself.
 */
#include "engine/rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/RxTestSupport.h"

namespace engine::rx {
namespace {

using tests::Tag;

TEST(ReactivePropertyTest, PushesTheCurrentValueOnSubscribeThenOnlyChanges) {
    struct Case {
        const char* name;
        int initial;
        std::vector<int> assignments;
        std::vector<int> received;
    };
    // In "changes only" the 0 comes from subscribing, and the repeated 1s are swallowed, so five
    // assignments give three pushes.
    const Case cases[] = {
        {"no assignment", 5, {}, {5}},
        {"equal assignment pushes nothing", 5, {5, 5}, {5}},
        {"changes only", 0, {1, 1, 2, 1, 1}, {0, 1, 2, 1}},
        {"back to the initial value", 3, {4, 3}, {3, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReactiveProperty<int> property(c.initial);
        std::vector<int> received;
        property.Subscribe([&](int value) { received.push_back(value); });
        for (int value : c.assignments)
            property.SetValue(value);
        EXPECT_EQ(received, c.received);
        // The empty case is tested first because back() on an empty vector is undefined.
        EXPECT_EQ(property.Value(), c.assignments.empty() ? c.initial : c.assignments.back());
    }
}

TEST(ReactivePropertyTest, ALateSubscriberAloneReceivesTheCurrentValue) {
    ReactiveProperty<bool> pressed;
    std::vector<std::string> log;
    pressed.Subscribe([&](bool value) { log.push_back(std::string("A") + (value ? "1" : "0")); });
    pressed.SetValue(true);
    // B is told the current true on joining and A hears nothing of it, hence a single "B1" between
    // A's entries.
    pressed.Subscribe([&](bool value) { log.push_back(std::string("B") + (value ? "1" : "0")); });
    pressed.SetValue(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A0", "A1", "B1", "A0", "B0"}));
}

TEST(ReactivePropertyTest, AnAssignmentFromASubscriberRunsNestedAndLaterSubscribersKeepTheirValue) {
    ReactiveProperty<int> property(0);
    std::vector<std::string> log;
    property.Subscribe([&](int value) {
        log.push_back(Tag("A", value));
        if (value == 1)
            property.SetValue(2);
    });
    property.Subscribe([&](int value) { log.push_back(Tag("B", value)); });
    // Drops the entries made by the two subscriptions, so the log covers the assignment alone.
    log.clear();

    // A assigns 2 while 1 is still being delivered, so the last value B receives is 1 although the
    // property holds 2. A subscriber that needs the latest state has to read Value().
    property.SetValue(1);
    // B receives the nested change first, then the value its own push began with.
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "B2", "B1"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactivePropertyTest, SubscriptionsEndWithTheProperty) {
    auto property = std::make_unique<ReactiveProperty<int>>(1);
    // Copies of the token sit in the filter and in the callback. Once the local one is reset, the
    // weak pointer expires when the chain has really been freed.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    property->Where([token](int) { return true; }).Subscribe([token](int) {});
    token.reset();
    // A handle that stays usable after the property has gone: subscribing to it then delivers
    // nothing, not even the last value.
    Observable<int> stream = *property;

    EXPECT_FALSE(watch.expired());
    property.reset();
    EXPECT_TRUE(watch.expired());
    int received = 0;
    stream.Subscribe([&](int) { ++received; });
    EXPECT_EQ(received, 0);
}

}  // namespace
}  // namespace engine::rx
