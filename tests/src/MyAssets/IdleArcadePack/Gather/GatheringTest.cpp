// ResourceSpot, GatheringTool, GatherCollider and ResourceGather.
#include <gtest/gtest.h>

#include "MyAssets/IdleArcadePack/Scripts/Gather/GatherCollider.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatheringTool.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceGather.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"

namespace {

using Tag = GatheringTool::GatheringToolTag;
using kit_test::SetField;

// Parking place for tools, out of reach of the spots, which stand near the origin.
const engine::Vector3 Away{20, 0, 0};

// Sets up resource spots and the tools that gather from them. A gather happens when a tool's
// trigger volume enters a spot's solid box, so tests move the tool on and off the spot and step a
// frame each time. The spot makes its items from a template, and the tool's container stacks what
// it has room for.
class GatheringTest : public ::testing::Test {
protected:
    // The template is a live item in the scene, kept far below so that nothing touches it; counts
    // over all items include it.
    GatheringTest() { templateItem = &kit_test::MakeItem("ore", {0, -50, 0}); }

    ResourceSpot& MakeSpot(const char* name, Tag tool, int life, int defaultGather, int lastGather,
                           engine::Vector3 at = {}) {
        auto& object = engine::CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxHitShape>();
        auto& spot = object.AddComponent<ResourceSpot>();
        spot.GatheringTool = tool;
        spot.Life = life;
        spot.DefaultGather = defaultGather;
        spot.LastGather = lastGather;
        SetField(spot, "_resource", engine::ObjectLink{templateItem});
        // The spot spawns at its own transform, so items that no container takes remain its
        // children.
        SetField(spot, "_spawn", engine::ObjectLink{&object.GetTransform()});
        return spot;
    }

    // A tool's kinematic trigger volume feeding a container of `slots` slots.
    GatheringTool& MakeTool(Tag tag, int slots) {
        ResourceContainer& container = kit_test::MakeContainer("gatherer", slots, Away);
        auto& object = container.Owner();
        // Kinematic, so the tool goes exactly where the test puts it.
        object.AddComponent<engine::RigidBody>().SetKinematic(true);
        object.AddComponent<engine::BoxHitShape>().SetTrigger(true);
        auto& tool = object.AddComponent<GatheringTool>();
        tool.ToolTag = tag;
        SetField(tool, "_container", engine::ObjectLink{&container});
        toolContainer = &container;
        return tool;
    }

    // One swing: the tool onto the spot for a frame, then away for a frame.
    void Swing(engine::Component& tool, engine::Vector3 spot = {}) {
        // The frame away is what makes the next swing a new entry. This steps the fixture's
        // runtime, so a test with its own runtime has to write the two moves out.
        tool.GetTransform().SetPosition(spot);
        runtime.Step(0.02f);
        tool.GetTransform().SetPosition(Away);
        runtime.Step(0.02f);
    }

    engine::Runtime runtime;
    Resource* templateItem = nullptr;
    ResourceContainer* toolContainer = nullptr;
};

// A gather at Life 1 is the last: it gives LastGather and removes the spot. Others give
// DefaultGather and lower Life by one. Three lives with 2 and 5 thus stack 2, 4, then 9. Starting
// at 0, Life runs to -1, -2, -3, never meets 1, and the spot stays.
TEST_F(GatheringTest, ASpotGivesItsGathersAndVanishesAfterItsLastWhileItsItemsStay) {
    struct Case {
        const char* name;
        int life, defaultGather, lastGather;
        std::vector<int> stacks, lives;
        bool gone;
    };
    const Case cases[] = {
        {"three lives", 3, 2, 5, {2, 4, 9}, {2, 1, 1}, true},
        {"the defaults never run out", 0, 1, 0, {1, 2, 3}, {-1, -2, -3}, false},
        {"no items per gather", 2, 0, 1, {0, 1, 1}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime fresh;
        // Replaces the fixture's template with one made under this case's runtime, before MakeSpot
        // links to it.
        templateItem = &kit_test::MakeItem("ore", {0, -50, 0});
        engine::Ref<ResourceSpot> spot =
            MakeSpot("spot", Tag::Pickaxe, c.life, c.defaultGather, c.lastGather);
        // Ten slots hold the largest total, 9, so the stack counts are not cut short by a full
        // container.
        GatheringTool& tool = MakeTool(Tag::Pickaxe, 10);
        fresh.Step(0.02f);
        for (size_t i = 0; i < c.stacks.size(); ++i) {
            // The third case loses its spot at the second gather, so its third row is not reached
            // once the spot is gone.
            if (!spot)
                break;
            tool.GetTransform().SetPosition({});
            fresh.Step(0.02f);
            EXPECT_EQ(toolContainer->Stack(), c.stacks[i]) << "gather " << i;
            // The last gather may remove the spot within the same frame, so Life is read only
            // while the Ref is still valid.
            if (spot) {
                EXPECT_EQ(spot->Life, c.lives[i]) << "gather " << i;
            }
            tool.GetTransform().SetPosition(Away);
            fresh.Step(0.02f);
        }
        EXPECT_EQ(!spot, c.gone);
        // Leaves 0.4 s for the items to settle and for the spot's removal to reach anything still
        // attached to it.
        fresh.StepFrames(20, 0.02f);
        for (const auto& item : toolContainer->Resources)
            EXPECT_TRUE(item) << "items in the tool's stack outlive the spot";
    }
}

// Life is checked as well as the stack: a mismatched tool must not use up a gather either.
TEST_F(GatheringTest, AToolOfTheOtherKindLeavesTheSpotAlone) {
    ResourceSpot& spot = MakeSpot("spot", Tag::Axe, 3, 1, 1);
    GatheringTool& tool = MakeTool(Tag::Pickaxe, 5);
    runtime.Step(0.02f);
    Swing(tool);
    EXPECT_EQ(spot.Life, 3);
    EXPECT_EQ(toolContainer->Stack(), 0);
}

TEST_F(GatheringTest, ItemsBeyondTheLastFreeSlotAreDestroyed) {
    // One gather makes five items for three slots, so two have to go. Life 0 keeps the spot itself
    // in place.
    MakeSpot("spot", Tag::Pickaxe, 0, 5, 0);
    GatheringTool& tool = MakeTool(Tag::Pickaxe, 3);
    runtime.Step(0.02f);
    Swing(tool);
    EXPECT_EQ(toolContainer->Stack(), 3);
    runtime.Step(0.02f);
    int left = 0;
    // Counts through the whole scene, because surplus items left lying outside the stack would not
    // show in the container's count.
    for (auto& item : engine::FindAll<Resource>())
        left += item->Tag == "ore" ? 1 : 0;
    EXPECT_EQ(left, 4) << "the template and the three stacked items";
}

// ResourceGather is given neither a tool kind nor a container, so it works on an Axe spot and the
// items stay where they spawned. Life still drops, from 0 to -1.
TEST_F(GatheringTest, APlainGathererGathersAnySpotAndKeepsNothing) {
    ResourceSpot& spot = MakeSpot("spot", Tag::Axe, 0, 2, 0);
    auto& object = engine::CreateObject("gatherer");
    object.GetTransform().SetPosition(Away);
    object.AddComponent<engine::RigidBody>().SetKinematic(true);
    object.AddComponent<engine::BoxHitShape>().SetTrigger(true);
    auto& gatherer = object.AddComponent<ResourceGather>();
    runtime.Step(0.02f);
    Swing(gatherer);
    EXPECT_EQ(spot.Life, -1);
    EXPECT_EQ(spot.GetTransform().ChildCount(), 2) << "the items stay at the spot";
}

// The sensor with a 0.5 s interval, a 2-slot container and an animator whose trigger "Dig" no
// transition tests, so each firing stays visible until the test clears it.
class GatherColliderTest : public GatheringTest {
protected:
    GatherColliderTest() {
        // The base constructor has already run, so the runtime exists before the objects below are
        // created.
        clip.Length = 1;
        controller.Parameters = {{"Dig", engine::AnimatorParameterType::Trigger}};
        controller.States = {{"Idle", engine::Ref<engine::AnimationClip>(&clip)}};
        ResourceContainer& container = kit_test::MakeContainer("gatherer", 2, Away);
        auto& root = container.Owner();
        root.AddComponent<engine::RigidBody>().SetKinematic(true);
        animator = &root.AddComponent<engine::Animator>();
        animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
        auto& sensorObject = engine::CreateObject("sensor");
        // Passing false keeps the sensor's local pose, which places it on the gatherer at Away
        // instead of leaving it at the origin.
        sensorObject.GetTransform().SetParent(&root.GetTransform(), false);
        auto& zone = sensorObject.AddComponent<engine::BoxHitShape>();
        // Three units long in z, so the sensor can touch two spots that stand three units apart.
        zone.SetSize({1, 1, 3});
        zone.SetTrigger(true);
        auto& sensor = sensorObject.AddComponent<GatherCollider>();
        sensor._toolAnimation = {{Tag::Pickaxe, "Dig"}, {Tag::Axe, "Chop"}};
        SetField(sensor, "_time", 0.5);
        SetField(sensor, "_container", engine::ObjectLink{&container});
        gatherer = &root;
        stack = &container;
        runtime.Step(0.1f);
    }

    // Frames of 0.1 s until the trigger fires (clearing it), at most `limit`.
    int FramesToFire(int limit = 20) {
        // Returns the frame of the firing counted from 1, or -1 if there was none. Clearing the
        // trigger lets the next call measure a fresh interval from this firing.
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Step(0.1f);
            if (animator->GetTrigger("Dig")) {
                animator->ResetTrigger("Dig");
                return frame;
            }
        }
        return -1;
    }

    engine::AnimationClip clip;
    engine::AnimatorController controller;
    engine::Animator* animator = nullptr;
    engine::SceneObject* gatherer = nullptr;
    ResourceContainer* stack = nullptr;
};

// At 0.1 s a frame, the 0.5 s interval shows as one firing in six frames. Three frames pass before
// the stack fills; after 20 idle frames and one freed slot, the remaining three complete the six.
TEST_F(GatherColliderTest, FiresAtEachIntervalWhileASpotIsInReachAndPausesWhenFull) {
    MakeSpot("spot", Tag::Pickaxe, 0, 1, 0);
    EXPECT_EQ(FramesToFire(), -1) << "no spot in reach";
    gatherer->GetTransform().SetPosition({});
    EXPECT_EQ(FramesToFire(), 6);
    EXPECT_EQ(FramesToFire(), 6);
    runtime.StepFrames(3, 0.1f);  // halfway through an interval, the container fills up
    kit_test::Fill(*stack, {"ore", "ore"});
    EXPECT_EQ(FramesToFire(), -1);
    stack->UseResource();
    EXPECT_EQ(FramesToFire(), 3) << "the count resumes where it froze";
}

// The sensor reaches 1.5 units either way in z. A covers -0.5 to 0.5 and B 2.5 to 3.5, so from z
// 0.5 it touches A, from 1.5 both, and from 2.5 only B.
TEST_F(GatherColliderTest, RemembersTheLastSpotToEnterAndOnlyItsExitForgetsIt) {
    MakeSpot("A", Tag::Pickaxe, 0, 1, 0, {0, 0, 0});
    MakeSpot("B", Tag::Pickaxe, 0, 1, 0, {0, 0, 3});
    gatherer->GetTransform().SetPosition({0, 0, 0.5f});  // A only
    runtime.Step(0.1f);
    gatherer->GetTransform().SetPosition({0, 0, 1.5f});  // A and B: B entered last
    // One frame was already counted at A, so five more make six: B's entry changes the remembered
    // spot without restarting the count.
    EXPECT_EQ(FramesToFire(), 5);
    gatherer->GetTransform().SetPosition({0, 0, 2.5f});  // A leaves: B stays remembered
    EXPECT_EQ(FramesToFire(), 6);
    gatherer->GetTransform().SetPosition({0, 0, 1.5f});  // A enters again and is remembered
    EXPECT_EQ(FramesToFire(), 6);
    gatherer->GetTransform().SetPosition({0, 0, 2.5f});  // A leaves: forgotten, though B is in reach
    // Only one spot is remembered, and B never left, so no new entry brings it back.
    EXPECT_EQ(FramesToFire(), -1);
}

}  // namespace
