// ResourceInput and ResourceOutput: entry transfers, the shared cool-down count, porter masks.
#include <gtest/gtest.h>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceOutput.h"
#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"

namespace {

using kit_test::Fill;
using kit_test::MakeCarrier;
using kit_test::MakeContainer;
using kit_test::SetField;

// Well outside the station's box, which reaches one unit from the origin. A second carrier waits
// at -20 instead, so the two do not overlap.
const engine::Vector3 Away{20, 0, 0};

// Builds a station and drives carriers in and out by setting their positions. Tests that loop over
// cases create their own runtime first and step that one, so the station and carriers must be made
// after it.
class StationTest : public ::testing::Test {
protected:
    // A station at the origin with a 2-unit trigger box and a container of `slots` slots.
    template <class Station>
    Station& MakeStation(int slots, std::vector<std::string> mask = {}) {
        ResourceContainer& container = MakeContainer("station", slots);
        auto& zone = container.Owner().AddComponent<engine::BoxHitShape>();
        zone.SetSize({2, 2, 2});
        zone.SetTrigger(true);
        auto& station = container.Owner().AddComponent<Station>();
        // Only an input has its container linked by field; an output is left to work with the
        // container on its own object.
        if constexpr (std::is_same_v<Station, ResourceInput>)
            SetField(station, "_container", engine::ObjectLink{&container});
        SetField(station, "_porterMask", engine::FieldCodec<std::vector<std::string>>::Save(mask));
        // Refers to the latest station only, so each case has to call MakeStation again before
        // using it.
        stationContainer = &container;
        return station;
    }
    static void Move(ResourcePorter& carrier, engine::Vector3 to) { carrier.GetTransform().SetPosition(to); }
    int Stack(ResourcePorter& carrier) { return carrier.Container()->Stack(); }
    void Frame() { runtime.Step(0.1f); }

    engine::Runtime runtime;
    ResourceContainer* stationContainer = nullptr;
};

// The entry frame moves one item and leaves the count at 0.1. It reaches 0.3 in frame 2 and again
// in frame 5, which fills the three slots, so two of the carrier's five items remain.
TEST_F(StationTest, AnInputTakesOneItemAtEntryThenOnePerCoolDownUntilFull) {
    MakeStation<ResourceInput>(3);
    ResourcePorter& carrier = MakeCarrier("carrier", 5, Away);
    Fill(*carrier.Container(), {"a", "a", "a", "a", "a"});
    Frame();
    Move(carrier, {0, 0, 0});
    // Per frame: the station's stack after the frame (entry in frame 0, passes at 0.3 s counted).
    const int expected[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        EXPECT_EQ(stationContainer->Stack(), expected[frame]) << "frame " << frame;
    }
    EXPECT_EQ(Stack(carrier), 2);
}

// A pass gives one item to each listed carrier in turn while items last: two items serve both, a
// single one only the first.
TEST_F(StationTest, AnOutputServesTheListedCarriersInOrderAtEachPass) {
    struct Case {
        int items;
        int first, second;
    };
    for (const Case& c : {Case{2, 1, 1}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.items);
        engine::Runtime fresh;
        MakeStation<ResourceOutput>(3);
        ResourcePorter& a = MakeCarrier("a", 3, Away);
        ResourcePorter& b = MakeCarrier("b", 3, {-20, 0, 0});
        fresh.Step(0.1f);
        // Both enter with the station empty, so nothing moves at entry.
        Move(a, {0, 0, 0});
        Move(b, {0, 0.2f, 0});
        fresh.Step(0.1f);
        Fill(*stationContainer, std::vector<std::string>(static_cast<size_t>(c.items), "x"));
        // Taken before the pass, because the item leaves this stack when it is given.
        Resource* top = stationContainer->Resources.back().TryGet();
        // The count stands at 0.1 after the entry frame, so the second of these frames reaches 0.3
        // and makes the pass.
        fresh.StepFrames(2, 0.1f);
        EXPECT_EQ(a.Container()->Stack(), c.first);
        EXPECT_EQ(b.Container()->Stack(), c.second);
        EXPECT_EQ(a.Container()->Resources[0].TryGet(), top) << "the first listed carrier gets the top item";
    }
}

// Both counts stand at 0.1 when the second carrier leaves. An output goes on to 0.2 and 0.3,
// passing in the second frame; an input starts over and needs three.
TEST_F(StationTest, ACarrierLeavingRestartsAnInputsCountButNotAnOutputs) {
    struct Case {
        bool input;
        int framesToNextTransfer;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.input ? "input" : "output");
        engine::Runtime fresh;
        ResourcePorter& stays = MakeCarrier("stays", 5, Away);
        ResourcePorter& leaves = MakeCarrier("leaves", 5, {-20, 0, 0});
        if (c.input) {
            MakeStation<ResourceInput>(9);
            Fill(*stays.Container(), {"a", "a", "a", "a"});
        } else {
            MakeStation<ResourceOutput>(9);
            Fill(*stationContainer, {"a", "a", "a", "a", "a", "a"});
        }
        fresh.Step(0.1f);
        Move(stays, {0, 0, 0});
        Move(leaves, {0, 0.2f, 0});
        fresh.Step(0.1f);  // both enter: count 0.1 after this frame
        // Read after the entry transfer, which has already moved one item. The loop waits for any
        // difference, since an input lowers this stack and an output raises it.
        const int before = Stack(stays);
        Move(leaves, Away);
        int frames = 0;
        // The limit of ten frames turns a station that never transfers into a failed check instead
        // of an endless loop.
        while (Stack(stays) == before && frames < 10) {
            fresh.Step(0.1f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToNextTransfer);
    }
}

TEST_F(StationTest, AMaskedOutCarrierChangesNothingAndIsTestedAgainAtEveryPass) {
    MakeStation<ResourceInput>(9, {"worker"});
    ResourcePorter& worker = MakeCarrier("worker", 5, Away, "worker");
    ResourcePorter& visitor = MakeCarrier("visitor", 5, {-20, 0, 0}, "visitor");
    Fill(*worker.Container(), {"a", "a", "a", "a"});
    Fill(*visitor.Container(), {"a", "a", "a", "a"});
    Frame();
    Move(worker, {0, 0, 0});
    Frame();  // the worker enters and gives one; count 0.1
    EXPECT_EQ(Stack(worker), 3);
    Move(visitor, {0, 0.2f, 0});
    Frame();  // the visitor enters: refused, and the count runs on (0.2)
    EXPECT_EQ(Stack(visitor), 4);
    // Had the refused visitor restarted the count on entering, it would only be at 0.2 now and the
    // worker would still hold three.
    Frame();  // 0.3: the worker's pass
    EXPECT_EQ(Stack(worker), 2);
    EXPECT_EQ(Stack(visitor), 4);

    // A listed carrier whose tag changes is tested at each pass.
    worker.SetPorterTag("resting");
    // Three frames span one whole cool-down, so a pass falls within them wherever the count
    // stands.
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(Stack(worker), 2);
    worker.SetPorterTag("worker");
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(Stack(worker), 1);
}

TEST_F(StationTest, ACarrierThatEntersEmptyIsServedOnceItHoldsAnItem) {
    MakeStation<ResourceInput>(3);
    ResourcePorter& carrier = MakeCarrier("carrier", 3, Away);
    Frame();
    Move(carrier, {0, 0, 0});
    // Long enough for the entry and a pass, both of which find nothing to take; the carrier must
    // stay listed regardless.
    runtime.StepFrames(4, 0.1f);
    EXPECT_EQ(stationContainer->Stack(), 0);
    Fill(*carrier.Container(), {"a"});
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(stationContainer->Stack(), 1);
}

}  // namespace
