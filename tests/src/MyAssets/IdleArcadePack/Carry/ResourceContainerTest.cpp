/*
 * Tests a container that stacks items in fixed slots: adding, giving to another container, using
 * up, searching and refusing. The stack count and each checked item's parent slot change within
 * the call, while jumps, shrinks and slides play out over later frames, so the tests check some
 * results straight after a call and others only after stepping the runtime. Removal by use and the
 * tag search count positions from 1, while giving and slot lookup count from 0. The fixture
 * supplies the runtime that the scene objects live in and one silent clip.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"
#include "support/MathExpect.h"

namespace {

using kit_test::Fill;
using kit_test::MakeContainer;
using kit_test::MakeItem;

class ResourceContainerTest : public ::testing::Test {
protected:
    void WithSound(ResourceContainer& container) {
        // The container only gets a link to the clip; the fixture keeps ownership through its
        // unique_ptr.
        kit_test::SetField(container, "_onChangeStack", engine::ObjectLink{clip.get()});
    }
    static void Refuse(ResourceContainer& container, std::vector<std::string> tags) {
        kit_test::SetField(container, "IgnoreResourceTag",
                           engine::FieldCodec<std::vector<std::string>>::Save(tags));
    }
    static engine::Transform* ParentOf(const Resource& item) { return item.GetTransform().Parent(); }

    // Declared first, so it is constructed before the clip and before a test body creates any
    // object.
    engine::Runtime runtime;
    std::unique_ptr<engine::AudioClip> clip = kit_test::MakeClip();
};

// The pitch is 1 plus the filled share of the slots: one of three gives 4/3, two give 5/3, a full
// stack gives 2. The give then sounds the receiver at 1 of 3 (4/3) before the giver at 2 of 3
// (5/3).
TEST_F(ResourceContainerTest, TheChangeSoundRisesWithTheFillAndAGivePlaysBothSides) {
    ResourceContainer& giver = MakeContainer("giver", 3);
    ResourceContainer& receiver = MakeContainer("receiver", 3, {5, 0, 0});
    WithSound(giver);
    WithSound(receiver);
    // Must exist before Fill, because it records only the sounds played during its lifetime.
    kit_test::Sounds sounds;
    Fill(giver, {"a", "a", "a"});
    giver.GiveResource(receiver, giver.Stack() - 1);
    const std::vector<float> expected = {4.0f / 3, 5.0f / 3, 2.0f, 4.0f / 3, 5.0f / 3};
    // Stops the test on a wrong count, since the loop below would index past the end of a shorter
    // list.
    ASSERT_EQ(sounds.Pitches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(sounds.Pitches[i], expected[i], 1e-5f) << "sound " << i;
    EXPECT_EQ(giver.Stack(), 2);
    EXPECT_EQ(receiver.Stack(), 1);
}

// Tries both ways in, a direct add and a give, because either one must leave the item with its
// current holder.
TEST_F(ResourceContainerTest, ARefusedKindChangesNothingAndPlaysNothing) {
    ResourceContainer& giver = MakeContainer("giver", 3);
    ResourceContainer& receiver = MakeContainer("receiver", 3, {5, 0, 0});
    WithSound(receiver);
    Refuse(receiver, {"ore"});
    Fill(giver, {"ore"});
    Resource& loose = MakeItem("ore", {0, 9, 0});
    // The half-second step below leaves this one-second move between y 9 and 10. An item whose
    // tween was stopped by the refused add would still be at 9.
    engine::tween::Move(loose.GetTransform(), {0, 10, 0}, 1);
    kit_test::Sounds sounds;

    receiver.AddResource(loose);
    giver.GiveResource(receiver, 0);
    runtime.Step(0.5f);
    EXPECT_EQ(receiver.Stack(), 0);
    EXPECT_EQ(giver.Stack(), 1);
    EXPECT_EQ(ParentOf(loose), nullptr);
    EXPECT_GT(loose.GetTransform().Position().y, 9.0f) << "its own tween runs on";
    EXPECT_LT(loose.GetTransform().Position().y, 10.0f);
    EXPECT_TRUE(sounds.Pitches.empty());
}

TEST_F(ResourceContainerTest, AnAddedItemKeepsItsPlaceUntilItsCallerMovesItAndFacesTheSlot) {
    ResourceContainer& container = MakeContainer("stack", 2, {0, 1, 0});
    Resource& item = MakeItem("a", {3, 0, 0});
    item.GetTransform().SetEulerAngles({0, 90, 0});
    container.AddResource(item);
    // The item is already a child of the slot at {0, 1, 0}, yet its world position stays {3, 0,
    // 0}: parenting keeps the place, and moving it is left to the caller.
    EXPECT_EQ(ParentOf(item), &*container.Container[0]);
    tests::ExpectNear(item.GetTransform().Position(), {3, 0, 0});
    runtime.Step(0.02f);
    EXPECT_GT(tests::Alignment(item.GetTransform().LocalRotation(), engine::Quaternion::Identity()),
              0.99999f);
}

TEST_F(ResourceContainerTest, AnItemGivenOnDuringItsJumpSnapsToItsSlotThenJumpsOn) {
    ResourceContainer& a = MakeContainer("a", 2);
    ResourceContainer& b = MakeContainer("b", 2, {4, 0, 0});
    ResourceContainer& c = MakeContainer("c", 2, {8, 0, 0});
    Fill(a, {"x"});
    Resource& item = *a.Resources[0];
    a.GiveResource(b, 0);
    runtime.Step(0.05f);  // a quarter of the jump into b
    b.GiveResource(c, 0);
    // No frame runs between the second give and this check, so the snap into b's slot has to
    // happen inside GiveResource.
    tests::ExpectNear(item.GetTransform().Position(), b.GetContainerPositon(0));
    // Five frames of 0.05 s make 0.25 s, longer than the 0.2 s jump, so the item has landed in c.
    runtime.StepFrames(5, 0.05f);
    tests::ExpectNear(item.GetTransform().Position(), c.GetContainerPositon(0));
}

TEST_F(ResourceContainerTest, UsingByPositionShrinksAtOnceAndSlidesTheRestAfterTheShrink) {
    ResourceContainer& container = MakeContainer("stack", 3);
    Fill(container, {"a", "b", "c"});
    // Held as a Ref because the object is destroyed during the test, and a Ref then tests false
    // where a plain reference would dangle.
    engine::Ref<Resource> bottom = container.Resources[0];
    Resource& second = *container.Resources[1];
    // Position 1 is the bottom item, index 0 in Resources, so "b" moves down to index 0 at once.
    container.UseResource(1);
    ASSERT_EQ(container.Stack(), 2);
    EXPECT_EQ(container.Resources[0]->Tag, "b");
    runtime.Step(0.1f);
    EXPECT_TRUE(bottom) << "alive during its shrink";
    EXPECT_EQ(ParentOf(second), &*container.Container[1]) << "the others wait for the shrink";
    runtime.StepFrames(2, 0.1f);  // the shrink ends and the object goes at the end of its frame
    EXPECT_FALSE(bottom);
    EXPECT_EQ(ParentOf(second), &*container.Container[0]);
    runtime.StepFrames(3, 0.1f);
    tests::ExpectNear(second.GetTransform().Position(), container.GetContainerPositon(0));
    tests::ExpectNear(container.Resources[1]->GetTransform().Position(), container.GetContainerPositon(1));
}

TEST_F(ResourceContainerTest, UsingOutsideTheStackDoesNothing) {
    // With three items the valid positions are 1 to 3, so 0 and 4 are the nearest misses on either
    // side.
    for (int index : {0, -1, 4}) {
        SCOPED_TRACE(index);
        ResourceContainer& container = MakeContainer("stack", 3);
        Fill(container, {"a", "b", "c"});
        container.UseResource(index);
        EXPECT_EQ(container.Stack(), 3);
    }
}

TEST_F(ResourceContainerTest, UsingTheTopEmptiesAtOnce) {
    ResourceContainer& container = MakeContainer("stack", 2);
    // Using from an empty stack is allowed and leaves it empty.
    container.UseResource();
    EXPECT_TRUE(container.IsEmpty());
    Fill(container, {"a"});
    engine::Ref<Resource> item = container.Resources[0];
    container.UseResource();
    EXPECT_TRUE(container.IsEmpty());
    runtime.StepFrames(3, 0.1f);
    EXPECT_FALSE(item);
}

TEST_F(ResourceContainerTest, FindsTheLowestItemOfAKind) {
    ResourceContainer& container = MakeContainer("stack", 3);
    Fill(container, {"a", "b", "a"});
    // Results are positions from 1, as UseResource takes them: "a" sits at 1 and 3 and yields 1. A
    // missing tag yields -1, and "A" shows that case matters.
    const std::pair<const char*, int> cases[] = {{"a", 1}, {"b", 2}, {"c", -1}, {"A", -1}};
    for (const auto& [tag, index] : cases)
        EXPECT_EQ(container.GerResourceIndexWithTag(tag), index) << tag;
}

TEST_F(ResourceContainerTest, ACapacityIsNeverExceeded) {
    ResourceContainer& none = MakeContainer("none", 0);
    // With no slots, a stack of zero already counts as full.
    EXPECT_TRUE(none.IsFull());
    ResourceContainer& container = MakeContainer("stack", 2);
    Fill(container, {"a", "b"});
    Resource& extra = MakeItem("c", {7, 0, 0});
    container.AddResource(extra);  // refused: nothing changes
    EXPECT_EQ(container.Stack(), 2);
    EXPECT_EQ(ParentOf(extra), nullptr);
    ResourceContainer& giver = MakeContainer("giver", 1);
    Fill(giver, {"d"});
    giver.GiveResource(container, 0);
    EXPECT_EQ(giver.Stack(), 1);
    EXPECT_EQ(container.Stack(), 2);
    // Slot indices run from 0 to 1 here; an index past the last slot throws instead of giving a
    // position.
    EXPECT_THROW(container.GetContainerPositon(2), std::out_of_range);
}

TEST_F(ResourceContainerTest, AGiveFromBelowTheTopReslotsTheItemsAbove) {
    ResourceContainer& giver = MakeContainer("giver", 3);
    ResourceContainer& receiver = MakeContainer("receiver", 3, {5, 0, 0});
    Fill(giver, {"a", "b", "c"});
    giver.GiveResource(receiver, 0);
    ASSERT_EQ(giver.Stack(), 2);
    // No frame has run, so "b" and "c" change parents within the give itself, unlike after
    // UseResource, where they wait for the shrink.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ParentOf(*giver.Resources[static_cast<size_t>(i)]),
                  &*giver.Container[static_cast<size_t>(i)])
            << i;
    // Slot 2 was vacated when "c" moved down, so the next item must land there.
    Fill(giver, {"d"});
    EXPECT_EQ(ParentOf(*giver.Resources[2]), &*giver.Container[2]);
}

}  // namespace
