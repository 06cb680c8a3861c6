/*
 * Checks the manager that sends tapped screws to hand slots, removes three of a colour, closes the
 * gaps and loads the next level once no untaken screw is left. Tests build a small level, tap
 * screws and step whole frames. Sounds, takes and watched conditions go into one list of timed
 * events, which is compared with times counted from a tap. The hand changes during the tap itself
 * while the models follow later, so tests read the hand and the model positions separately.
 */
#include "puzzle/BoltsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "src/puzzle/PuzzleLevel.h"

namespace puzzle_test {
namespace {

// A frame of slack: the take happens in the Input phase, sequences advance in the Tweens phase.
constexpr double Slack = PuzzleLevel::FrameTime + 1e-4;

struct Expected {
    std::string What;
    double At;  // seconds after the tap
};

class BoltsManagerTest : public PuzzleLevel {
protected:
    /// Steps frames for `seconds`, recording when each watched condition first holds.
    void Watch(double seconds, const std::map<std::string, std::function<bool()>>& conditions) {
        // The end is measured on the game clock; the small margin in the loop keeps rounding error
        // from adding one more frame.
        const double end = runtime.GameTime() + seconds;
        while (runtime.GameTime() < end - 1e-9) {
            runtime.Step(FrameTime);
            for (const auto& [what, holds] : conditions) {
                // The set outlives the call, so a condition watched over two calls is recorded
                // once, at its first hold. Within a test, a name therefore stands for one
                // condition.
                if (!seen.contains(what) && holds()) {
                    seen.insert(what);
                    events.push_back({what, runtime.GameTime()});
                }
            }
        }
    }
    // Events are found by the start of their text and each must occur exactly once, so an expected
    // text must not also begin another event. A failed ASSERT leaves only this helper, and the
    // test goes on.
    void ExpectTimes(double tap, const std::vector<Expected>& expected) {
        for (const Expected& e : expected) {
            const auto found = EventsStarting(e.What);
            ASSERT_EQ(found.size(), 1u) << e.What;
            EXPECT_NEAR(found[0].Time - tap, e.At, Slack) << e.What;
        }
    }
    engine::Color SlotEmission(int i) {
        return SlotFlash(i).Target->Materials().at(0)->GetColor("_EmissionColor");
    }
    std::vector<std::string> HandNames() {
        std::vector<std::string> names;
        for (const auto& screw : BoltsManager::Instance->HandScrews())
            names.push_back(screw->Owner().Name());
        return names;
    }

    std::set<std::string> seen;
};

TEST_F(BoltsManagerTest, OneTapFollowsTheTimeLine) {
    // B is never tapped; without it the first clear check would load the next level.
    Load({5, {{"A", ScrewColor::Red, {-2, 0, 0}}, {"B", ScrewColor::Green, {2, 0, 0}}}, {}});
    const Vector3 screwStart = Object("A").GetTransform().LocalPosition();
    const double tap = TapNow("A");
    EXPECT_TRUE(ScrewNamed("A").Taken());
    EXPECT_TRUE(HitShapeOn("A")) << "the hit shape stays on at the pointer-down";

    // The watch runs past the last step of the time line, so the checks after it see the models at
    // rest.
    Watch(0.8, {{"A hit shape off", [&] { return !HitShapeOn("A"); }},
                {"B hit shape off", [&] { return !HitShapeOn("B"); }},
                {"Slot 0 flash", [&] { return SlotEmission(0) == FlashColor; }}});
    ExpectTimes(tap, {{"sound drill", 0},
                      {"take 0 A", 0},
                      {"sound pop", 0.1},
                      {"A hit shape off", 0.1},
                      {"Slot 0 flash", 0.4}});
    EXPECT_TRUE(EventsStarting("B hit shape off").empty()) << "another screw's take leaves B's shape on";
    EXPECT_TRUE(EventsStarting("sound match").empty());

    engine::Transform& model = Model("A");
    EXPECT_TRUE(Near(model.Position(), Slot(0).Position())) << "the punch ends where the jump landed";
    EXPECT_TRUE(Near(model.LocalScale(), {0.4f, 0.4f, 0.4f}));
    EXPECT_LT(engine::Quaternion::Angle(model.Rotation(), engine::Quaternion::Euler({-60, 50, -30})), 0.1f);
    EXPECT_TRUE(Near(Object("A").GetTransform().LocalPosition(), screwStart))
        << "the shake ends at its start";
    EXPECT_TRUE(Near(Slot(0).LocalPosition(), SlotPosition(0, 5))) << "the slot's punch ends at its start";
    // Black again: the flash recorded at 0.4 s has faded out.
    EXPECT_EQ(SlotEmission(0), engine::Color::Black());
    EXPECT_FALSE(LoadedNext()) << "B is still on the stage";

    Object("A").SendShapePointerDown();  // a taken screw ignores further pointer-downs
    runtime.Step(FrameTime);
    EXPECT_EQ(EventsStarting("sound drill").size(), 1u);
    EXPECT_EQ(EventsStarting("take").size(), 1u);
}

TEST_F(BoltsManagerTest, EachTapTakesTheNextSlotCountingScrewsStillInFlight) {
    Load({5,
          {{"A", ScrewColor::Red, {-2, 0, 0}},
           {"B", ScrewColor::Green, {0, 0, 0}},
           {"C", ScrewColor::Blue, {2, 0, 0}},
           {"D", ScrewColor::Blue, {0, -2, 0}}},
          {}});
    // The screws are tapped without waiting for a landing, so the slot must come from the number
    // of screws already taken into the hand.
    for (const char* name : {"A", "B", "C"})
        TapNow(name);
    const auto takes = EventsStarting("take");
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(takes[0].What, "take 0 A");
    EXPECT_EQ(takes[1].What, "take 1 B");
    EXPECT_EQ(takes[2].What, "take 2 C");
    // D is the one left; it also keeps the level from clearing.
    EXPECT_EQ(BoltsManager::Instance->StageScrews().Count(), 1);
    Advance(0.7);
    EXPECT_TRUE(Near(Model("A").Position(), Slot(0).Position()));
    EXPECT_TRUE(Near(Model("B").Position(), Slot(1).Position()));
    EXPECT_TRUE(Near(Model("C").Position(), Slot(2).Position()));
}

TEST_F(BoltsManagerTest, AFullHandRefusesWithoutSoundOrEventAndTheRefusedScrewCountsAsTaken) {
    // Three slots and four different colours, so no match can free a slot before Y is tapped.
    Load({3,
          {{"R", ScrewColor::Red, {-2, 0, 0}},
           {"G", ScrewColor::Green, {0, 0, 0}},
           {"B", ScrewColor::Blue, {2, 0, 0}},
           {"Y", ScrewColor::Yellow, {0, -2, 0}}},
          {}});
    for (const char* name : {"R", "G", "B"})
        TapNow(name);
    const Vector3 modelStart = Model("Y").Position();
    TapNow("Y");

    // Y is marked taken although it stays on the stage, and this is why it does not hold up the
    // clear below.
    EXPECT_TRUE(ScrewNamed("Y").Taken());
    EXPECT_EQ(EventsStarting("sound drill").size(), 3u);
    EXPECT_EQ(EventsStarting("take").size(), 3u);
    EXPECT_EQ(HandNames(), (std::vector<std::string>{"R", "G", "B"}));
    EXPECT_EQ(BoltsManager::Instance->StageScrews().Count(), 1) << "the refused screw stays on the stage";
    Advance(0.3);
    EXPECT_TRUE(HitShapeOn("Y"));
    EXPECT_TRUE(Near(Model("Y").Position(), modelStart)) << "the refused screw does not move";
    EXPECT_FALSE(LoadedNext());
    // B's clear check comes 0.6 s after its tap; the two waits add up to 0.7 s, so the first check
    // for a load is before it and the second after it.
    Advance(0.4);  // B's clear check finds no untaken screw
    EXPECT_TRUE(LoadedNext());
}

TEST_F(BoltsManagerTest, ThreeOfAColourLeaveAtOnceAndTheRestCloseUpAtOnePointOne) {
    Load({5,
          {{"R1", ScrewColor::Red, {-2, 0, 0}},
           {"R2", ScrewColor::Red, {-1, 0, 0}},
           {"G", ScrewColor::Green, {0, 0, 0}},
           {"R3", ScrewColor::Red, {1, 0, 0}},
           {"B", ScrewColor::Blue, {2, 0, 0}},
           {"Y", ScrewColor::Yellow, {0, -2, 0}}},
          {}});
    for (const char* name : {"R1", "R2", "G"})
        TapNow(name);
    Advance(0.7);
    // The slot number is given out before the match empties the hand: R1, R2 and G hold slots 0 to
    // 2, so R3 is announced with slot 3.
    const double tap = TapNow("R3");
    EXPECT_EQ(HandNames(), std::vector<std::string>{"G"}) << "the three left during the tap";
    EXPECT_EQ(EventsStarting("take").back().What, "take 3 R3");

    const Vector3 slot2 = Slot(2).Position();
    // Kept in a variable because two calls watch the same conditions, with a tap between them.
    const std::map<std::string, std::function<bool()>> watched{
        {"R1 at the match point",
         [&] {
             return Near(Model("R1").Position(), {0, 2, -3});
         }},
        {"G leaves slot 2", [&] { return !Near(Model("G").Position(), slot2); }},
        {"G at slot 0", [&] { return Near(Model("G").Position(), Slot(0).Position()); }},
        {"R1 deactivated", [&] { return !Object("R1").ActiveSelf(); }},
    };
    // Stops short of 1.1 s, so B is tapped while G's model still stands at slot 2. The hand holds
    // only G by then, which gives B slot 1.
    Watch(0.8, watched);
    TapNow("B");  // before 1.1 s the hand already reads closed up
    EXPECT_EQ(EventsStarting("take").back().What, "take 1 B");
    Watch(1.0, watched);

    // The matched screws reach the match point at 1.1 s, and only then does G set off. Its move
    // and the vanishing of the reds both take 0.5 s and end at 1.6 s.
    ExpectTimes(tap, {{"sound match", 0.6},
                      {"R1 at the match point", 1.1},
                      {"G leaves slot 2", 1.1},
                      {"G at slot 0", 1.6},
                      {"R1 deactivated", 1.6}});
    for (const char* red : {"R1", "R2", "R3"}) {
        EXPECT_FALSE(Object(red).ActiveSelf()) << red;
        EXPECT_TRUE(Near(Model(red).LocalScale(), {0, 0, 0})) << red;
    }
    EXPECT_TRUE(Near(Model("B").Position(), Slot(1).Position())) << "B flew straight to its closed-up slot";
    EXPECT_EQ(HandNames(), (std::vector<std::string>{"G", "B"}));
    EXPECT_FALSE(LoadedNext());
}

struct CompactionCase {
    const char* Name;
    std::vector<std::string> Before;  // tapped before the third red
    int TweensOnLateScrew;            // top-level tweens on the late screw's model just after 1.1 s
    friend void PrintTo(const CompactionCase& c, std::ostream* os) { *os << c.Name; }
};

// Both cases use one level and differ only in whether B is in the hand at the match.
class CompactionTest : public BoltsManagerTest, public ::testing::WithParamInterface<CompactionCase> {};

TEST_P(CompactionTest, TheCloseUpRunsOnlyWhenTheMatchLeavesScrewsInTheHand) {
    Load({5,
          {{"R1", ScrewColor::Red, {-2, 0, 0}},
           {"R2", ScrewColor::Red, {-1, 0, 0}},
           {"R3", ScrewColor::Red, {0, 0, 0}},
           {"B", ScrewColor::Blue, {1, 0, 0}},
           {"Late", ScrewColor::Green, {2, 0, 0}},
           {"Y", ScrewColor::Yellow, {0, -2, 0}}},
          {}});
    for (const std::string& name : GetParam().Before)
        TapNow(name);
    Advance(0.7);
    TapNow("R3");
    // Late is tapped 0.9 s after R3, and the count is taken at about 1.16 s, just past the
    // close-up at 1.1 s, while Late's own sequence is still running.
    Advance(0.9);
    TapNow("Late");  // still landing when the match's 1.1 s callbacks run
    // KillTweensOf returns how many tweens it stopped. With R1 and R2 alone the match leaves
    // nobody to move, so Late has 0; with B left over the close-up runs and moves Late as well, so
    // the count is 1.
    Advance(0.26);
    // The late screw's own landing is nested in its sequence; only a close-up move is top-level.
    EXPECT_EQ(engine::tween::KillTweensOf(Model("Late")), GetParam().TweensOnLateScrew);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompactionTest,
                         ::testing::Values(CompactionCase{"MatchEmptiesTheHand", {"R1", "R2"}, 0},
                                           CompactionCase{"OneScrewStays", {"R1", "R2", "B"}, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct ClearCase {
    const char* Name;
    std::vector<ScrewPlan> Screws;
    std::vector<std::string> Taps;  // 0.7 s apart
    double ClearAfterLastTap;
    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.Name; }
};

class ClearTest : public BoltsManagerTest, public ::testing::WithParamInterface<ClearCase> {};

// Each case taps all of its screws, so only the last tap can end in a clear.
TEST_P(ClearTest, TheLevelClearsAtTheEndOfTheLastTapsTimeLine) {
    const ClearCase& c = GetParam();
    Load({5, c.Screws, {}});
    double lastTap = 0;
    for (size_t i = 0; i < c.Taps.size(); ++i) {
        // The gap lets the previous tap's clear check at 0.6 s run first, so the next line shows
        // that it found a screw left and loaded nothing.
        if (i > 0)
            Advance(0.7);
        EXPECT_FALSE(runtime.HasPendingLoad());
        lastTap = TapNow(c.Taps[i]);
    }
    // Either sign counts, since a load may be seen while pending or when already done. The 1.3 s
    // cover the later of the two expected times, 1.1 s.
    Watch(1.3, {{"clear", [&] { return runtime.HasPendingLoad() || LoadedNext(); }}});
    ExpectTimes(lastTap, {{"clear", c.ClearAfterLastTap}});
    runtime.Step(FrameTime);
    EXPECT_TRUE(LoadedNext());
}

// In the second case the third tap completes a colour, which moves the clear from 0.6 s to 1.1 s
// after the tap.
INSTANTIATE_TEST_SUITE_P(Cases, ClearTest,
                         ::testing::Values(ClearCase{"WithoutMatchAtPointSix",
                                                     {{"R", ScrewColor::Red, {-1, 0, 0}},
                                                      {"G", ScrewColor::Green, {1, 0, 0}}},
                                                     {"R", "G"},
                                                     0.6},
                                           ClearCase{"WithMatchAtOnePointOne",
                                                     {{"R1", ScrewColor::Red, {-1, 0, 0}},
                                                      {"R2", ScrewColor::Red, {0, 0, 0}},
                                                      {"R3", ScrewColor::Red, {1, 0, 0}}},
                                                     {"R1", "R2", "R3"},
                                                     1.1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BoltsManagerTest, ALevelThatCannotLoadItsNextSceneSaysSoOncePerClear) {
    Load({5,
          {{"R", ScrewColor::Red, {-1, 0, 0}},
           {"G", ScrewColor::Green, {0, 0, 0}},
           {"B", ScrewColor::Blue, {1, 0, 0}}},
          {}});
    // Replaced after the level has loaded, so the running level is not affected and only the
    // attempt to load the next scene throws.
    runtime.SetBuildList({
        {"start-up", [](engine::Scene&) {}},
        {"level", [](engine::Scene&) {}},
        {"next", [](engine::Scene&) { throw std::runtime_error("build.json: $.scenes[2]: no such file"); }},
    });
    engine::LogCapture log;
    // Three time lines still run when the last screw is taken; each ends with a clear check.
    for (const char* name : {"R", "G", "B"}) {
        TapNow(name);
        Advance(0.1);
    }
    // The taps are about 0.1 s apart, so the clear checks fall at roughly 0.6, 0.7 and 0.8 s, all
    // after the last take. Each finds no untaken screw, yet only one load may be tried and logged.
    Advance(2);
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find("no such file"), std::string::npos) << log.Errors()[0];
}

TEST_F(BoltsManagerTest, ALevelWithoutHandSlotsSaysSoWhenItStarts) {
    // The capture has to start before Load, because the message is written as the level starts.
    engine::LogCapture log;
    Load({0, {{"R", ScrewColor::Red, {0, 0, 0}}}, {}});
    ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors()[0].find(BoltsManager::Instance->ToString() + ": no hand slots"), std::string::npos)
        << log.Errors()[0];
    TapNow("R");
    EXPECT_TRUE(ScrewNamed("R").Taken()) << "a tap acts as on a full hand";
    EXPECT_TRUE(HandNames().empty());
    EXPECT_TRUE(EventsStarting("sound drill").empty());
}

// One kind leaves the flash list an entry short, the other keeps the slot's entry but leaves it
// empty.
enum class BrokenList { FlashListShorter, SlotTransformUnset };

struct MissingEntryCase {
    const char* Name;
    BrokenList Broken;
    const char* Fault;
    friend void PrintTo(const MissingEntryCase& c, std::ostream* os) { *os << c.Name; }
};

class MissingEntryTest : public BoltsManagerTest, public ::testing::WithParamInterface<MissingEntryCase> {};

TEST_P(MissingEntryTest, ASlotWithoutAnEntryFaultsBeforeTheScrewEntersTheHand) {
    Load({2, {{"A", ScrewColor::Red, {-1, 0, 0}}, {"B", ScrewColor::Green, {1, 0, 0}}}, {}});
    // The lists are replaced after the level has started. Slot 0 keeps its entries, so A is taken
    // normally and only B, which is due for slot 1, meets the gap.
    engine::FieldMap lists;
    if (GetParam().Broken == BrokenList::FlashListShorter)
        lists = {{"_flashMaterials", engine::FieldList{engine::ObjectLink{&SlotFlash(0)}}}};
    else
        lists = {
            {"_handScrewTransform", engine::FieldList{engine::ObjectLink{&Slot(0)}, engine::ObjectLink{}}}};
    SetFields(*Object("Bolts Manager").GetComponent<BoltsManager>(), lists);
    TapNow("A");
    // Started after A's tap, so the single error expected below belongs to B.
    engine::LogCapture log;
    TapNow("B");

    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("hand slot 1"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(GetParam().Fault), std::string::npos) << log.Errors()[0];
    // The one drill sound and the one take are A's. The fault has to come before B's sound, its
    // event and its place in the hand, or the counts here would be 2.
    EXPECT_EQ(EventsStarting("sound drill").size(), 1u);
    EXPECT_EQ(EventsStarting("take").size(), 1u);
    EXPECT_EQ(HandNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(BoltsManager::Instance->StageScrews().Count(), 1);
    // A completed take turns the hit shape off after 0.1 s, so a shape still on after 0.3 s shows
    // that no time line was started for B.
    Advance(0.3);
    EXPECT_TRUE(HitShapeOn("B"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingEntryTest,
                         ::testing::Values(MissingEntryCase{"FlashListShorter", BrokenList::FlashListShorter,
                                                            "no entry in _flashMaterials"},
                                           MissingEntryCase{"SlotTransformUnset",
                                                            BrokenList::SlotTransformUnset,
                                                            "transform is not set"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace puzzle_test
