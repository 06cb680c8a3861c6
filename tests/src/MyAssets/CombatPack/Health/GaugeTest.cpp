/*
 * Records what a Gauge pushes on its four streams while its current value and maximum change. Each
 * test sets values and then takes the log, so an expectation covers the pushes since the previous
 * Take. Values at or below zero go to the zero stream, values that reach the maximum to the full
 * stream, and falls and rises arrive as pairs of old and new value.
 */
#include "MyAssets/CombatPack/Health/Gauge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::rx::Pair;

/// Everything the four streams push, as "zero 0", "full 10", "minus 3>0", "plus -2>5".
class Recorder {
public:
    // The expected logs list entries in this order of subscription, for example zero before minus.
    // The handlers capture this, so a recorder must stay where it was created.
    explicit Recorder(const Gauge& g) {
        keep.push_back(g.OnZero().Subscribe([this](int v) { log.push_back("zero " + std::to_string(v)); }));
        keep.push_back(g.OnFull().Subscribe([this](int v) { log.push_back("full " + std::to_string(v)); }));
        keep.push_back(g.OnMinus().Subscribe([this](const Pair<int>& p) {
            log.push_back("minus " + std::to_string(p.Previous) + ">" + std::to_string(p.Current));
        }));
        keep.push_back(g.OnPlus().Subscribe([this](const Pair<int>& p) {
            log.push_back("plus " + std::to_string(p.Previous) + ">" + std::to_string(p.Current));
        }));
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

private:
    std::vector<std::string> log;
    // Declared after the log and so destroyed before it: the subscriptions end while the log they
    // write to still exists.
    std::vector<engine::rx::Subscription> keep;
};

using Log = std::vector<std::string>;

TEST(GaugeTest, AFullGaugeTellsOnFullAtOnceAndADecreaseOnlyOnMinus) {
    Gauge g(10, 10);
    Recorder r(g);
    EXPECT_EQ(r.Take(), Log{"full 10"});
    EXPECT_TRUE(g.IsFull());
    g.Current.SetValue(7);
    EXPECT_EQ(r.Take(), Log{"minus 10>7"});
    // Setting the value it already has pushes nothing.
    g.Current.SetValue(7);
    EXPECT_EQ(r.Take(), Log{});
}

TEST(GaugeTest, ZeroAndBelowReachOnZeroEveryTimeAndARiseReachesOnPlus) {
    Gauge g(10, 3);
    Recorder r(g);
    EXPECT_EQ(r.Take(), Log{});  // OnPlus and OnMinus only start pairing
    g.Current.SetValue(0);
    EXPECT_EQ(r.Take(), (Log{"zero 0", "minus 3>0"}));
    g.Current.SetValue(-2);
    EXPECT_EQ(r.Take(), (Log{"zero -2", "minus 0>-2"}));
    EXPECT_TRUE(g.IsZero());
    g.Current.SetValue(5);
    EXPECT_EQ(r.Take(), Log{"plus -2>5"});
    g.Current.SetValue(10);
    EXPECT_EQ(r.Take(), (Log{"full 10", "plus 5>10"}));
}

TEST(GaugeTest, AChangeOfMaxAlonePushesNothingAndIsReadAtTheNextPush) {
    Gauge g(10, 4);
    Recorder r(g);
    // The gauge is now full at 4 of 4, yet the existing recorder hears nothing because the current
    // value did not change.
    g.Max.SetValue(4);
    EXPECT_TRUE(g.IsFull());
    EXPECT_EQ(r.Take(), Log{});
    Recorder late(g);  // a new subscriber is told at once
    EXPECT_EQ(late.Take(), Log{"full 4"});
    g.Current.SetValue(0);
    g.Max.SetValue(0);
    // The current value is already 0 and setting it again would push nothing, so it moves away
    // first. At -1 it is below the maximum of 0 and reports zero alone; back at 0 it is both zero
    // and full.
    g.Current.SetValue(-1);
    g.Current.SetValue(0);
    EXPECT_EQ(r.Take(),
              (Log{"zero 0", "minus 4>0", "zero -1", "minus 0>-1", "zero 0", "full 0", "plus -1>0"}));
}

}  // namespace
