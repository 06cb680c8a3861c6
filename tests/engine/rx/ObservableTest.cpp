/*
 * Exercises the stream operators Where, Pairwise, Delay and DelayFrame on a Subject or a
 * ReactiveProperty. A value passes through the chain inside the OnNext or SetValue call that
 * pushes it, unless a delay holds it for a later frame; tests without a delay therefore compare
 * their log at once, and the one with a delay steps a Runtime. What an operator remembers, such as
 * the last value in Pairwise, belongs to the subscription and not to the stream object.
 */
#include "engine/rx/Observable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include "engine/rx/RxTestSupport.h"

namespace engine::rx {
namespace {

using tests::Tag;

using Pairs = std::vector<Pair<int>>;

// Has no behaviour; it serves as the owner that a subscription can be tied to.
class Listener : public Component {
public:
    ENGINE_OBJECT_TYPE(Listener)
};

TEST(ObservableTest, WhereReadsLiveStateAsEachElementPasses) {
    Subject<int> clicks;
    bool open = false;
    std::vector<int> received;
    // The outer variable is read at the moment of the push: 2 and 6 arrive while open is false and
    // stop at the first filter, 3 passes it but is odd, and 4 gets through.
    clicks.Where([&](int) { return open; })
        .Where([](int value) { return value % 2 == 0; })
        .Subscribe([&](int value) { received.push_back(value); });

    clicks.OnNext(2);
    open = true;
    clicks.OnNext(3);
    clicks.OnNext(4);
    open = false;
    clicks.OnNext(6);
    EXPECT_EQ(received, (std::vector<int>{4}));
}

TEST(ObservableTest, PairwisePairsFromTheSecondValueAfterSubscribing) {
    struct Case {
        const char* name;
        std::vector<int> pushes;
        Pairs pairs;
    };
    // The first value is just remembered. So 1, 2, 2, 0 gives three pairs from four values, and
    // the equal neighbours 2, 2 form a pair like others.
    const Case cases[] = {
        {"one value starts the pairing", {7}, {}},
        {"each value pairs with the one before", {1, 2, 2, 0}, {{1, 2}, {2, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> values;
        Pairs received;
        values.Pairwise().Subscribe([&](const Pair<int>& pair) { received.push_back(pair); });
        for (int value : c.pushes)
            values.OnNext(value);
        EXPECT_EQ(received, c.pairs);
    }
}

TEST(ObservableTest, EverySubscriptionOfAStreamHasItsOwnChain) {
    Subject<int> values;
    // This describes the chain; the remembered value comes into being with Subscribe. The second
    // subscriber joins after 1, so 2 starts its pairing and its first pair is {2, 3}.
    const Observable<Pair<int>> pairs = values.Pairwise();
    Pairs first, second;
    pairs.Subscribe([&](const Pair<int>& pair) { first.push_back(pair); });
    values.OnNext(1);
    pairs.Subscribe([&](const Pair<int>& pair) { second.push_back(pair); });
    values.OnNext(2);
    values.OnNext(3);
    EXPECT_EQ(first, (Pairs{{1, 2}, {2, 3}}));
    EXPECT_EQ(second, (Pairs{{2, 3}}));
}

TEST(ObservableTest, APushFromAPairwiseSubscriberPairsWithTheValueJustPassed) {
    Subject<int> values;
    Pairs received;
    // Pairwise has to store the new value before it calls on. If it stored 2 after delivering {1,
    // 2}, the nested 3 would pair with 1, and the late store would then make 4 pair with 2.
    values.Pairwise().Subscribe([&](const Pair<int>& pair) {
        received.push_back(pair);
        if (pair.Current == 2)
            values.OnNext(3);
    });
    for (int value : {1, 2, 4})
        values.OnNext(value);
    EXPECT_EQ(received, (Pairs{{1, 2}, {2, 3}, {3, 4}}));
}

// A counter with streams for reaching zero and for decreases and increases, built per read.
struct Counter {
    ReactiveProperty<int> Current;
    explicit Counter(int current) : Current(current) {}
    // The filter captures this and reads the live value instead of the one passed in, so the
    // counter must stay in place as long as a subscription made from this stream is active.
    Observable<int> OnZero() const {
        return Current.Where([this](int) { return Current.Value() <= 0; });
    }
    Observable<Pair<int>> OnMinus() const {
        return Current.Pairwise().Where([](const Pair<int>& pair) { return pair.Previous > pair.Current; });
    }
    Observable<Pair<int>> OnPlus() const {
        return Current.Pairwise().Where([](const Pair<int>& pair) { return pair.Previous < pair.Current; });
    }
};

TEST(ObservableTest, OperatorsOnAPropertySeeItsCurrentValueFirst) {
    Counter counter(3);
    std::vector<std::string> log;
    auto pair = [](const char* name, const Pair<int>& p) {
        return Tag(Tag(name, p.Previous) + ">", p.Current);
    };
    // Subscribing feeds the current 3 into the chains: Pairwise keeps it as the first Previous and
    // the zero filter rejects it, so the log stays empty and the first change already forms a
    // pair.
    counter.OnMinus().Subscribe([&](const Pair<int>& p) { log.push_back(pair("minus ", p)); });
    counter.OnPlus().Subscribe([&](const Pair<int>& p) { log.push_back(pair("plus ", p)); });
    counter.OnZero().Subscribe([&](int value) { log.push_back(Tag("zero ", value)); });
    EXPECT_TRUE(log.empty());

    // The second -2 equals the value held and pushes nothing. Within one change the entries follow
    // the order of subscription, so minus comes before zero.
    for (int value : {0, -2, -2, 5})
        counter.Current.SetValue(value);
    EXPECT_EQ(log, (std::vector<std::string>{"minus 3>0", "zero 0", "minus 0>-2", "zero -2", "plus -2>5"}));

    // A new subscriber is told at once while the test holds.
    counter.Current.SetValue(0);
    // Starts at 99 so that a delivered 0 can be told from no delivery.
    int told = 99;
    counter.OnZero().Subscribe([&](int value) { told = value; });
    EXPECT_EQ(told, 0);
}

TEST(ObservableTest, AnOwnedSubscriptionEndsWithItsOwnerAndDropsWhatItsDelayHolds) {
    struct Case {
        const char* Name;
        std::function<void(Component&)> End;
    };
    const Case cases[] = {
        {"owner destroyed with its object", [](Component& owner) { Destroy(owner.Owner()); }},
        {"owner removed at once", [](Component& owner) { RemoveComponentNow(owner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::Runtime runtime;
        Subject<int> taps;  // outlives the owner, as a manager's stream does
        Component& owner = CreateObject("board").AddComponent<Listener>();
        std::vector<std::string> log;
        // This filter sits before the delay and logs at the push, so the log tells an element's
        // arrival from its delivery.
        taps.Where([&](int value) {
                log.push_back(Tag("where ", value));
                return true;
            })
            .Delay(0.1f)
            .Subscribe(owner, [&](int value) { log.push_back(Tag("got ", value)); });
        taps.OnNext(1);
        // Ten frames of 0.02 make 0.2 of game time, twice the delay, so an entry missing after
        // such a run was dropped and is not merely late.
        runtime.StepFrames(10, 0.02f);
        taps.OnNext(2);  // still in the delay when the owner ends
        c.End(owner);
        runtime.StepFrames(10, 0.02f);
        // Not even "where 3" is logged: the end of the owner takes the whole chain off the
        // subject, including the part before the delay.
        taps.OnNext(3);
        runtime.StepFrames(10, 0.02f);
        EXPECT_EQ(log, (std::vector<std::string>{"where 1", "got 1", "where 2"}));
        EXPECT_EQ(taps.SubscriberCount(), 0u);
    }
}

TEST(ObservableTest, InvalidOperatorArgumentsAreRefused) {
    Subject<int> values;
    // The calls are wrapped so that they throw inside EXPECT_THROW. The not-a-number case stands
    // apart from the negative one because NaN < 0 is false, so a test for negative values alone
    // would let it through.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"empty callback", [&] { values.Subscribe(std::function<void(const int&)>()); }},
        {"empty predicate", [&] { (void)values.Where(nullptr); }},
        {"negative delay", [&] { (void)values.Delay(-0.1f); }},
        {"delay not a number", [&] { (void)values.Delay(std::nanf("")); }},
        {"negative frame delay", [&] { (void)values.DelayFrame(-1); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), std::invalid_argument);
    }
    // A refused call must leave no half-made subscription on the subject.
    EXPECT_EQ(values.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace engine::rx
