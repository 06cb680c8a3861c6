/*
 * Tests a pad that is paid off one unit at a time and a workplace display, both of which react to
 * shapes tagged "Player" entering their trigger zones. MakePad builds a pad with its target, label
 * and slider, sets the component's fields by name and runs the start step, so a test can act on it
 * at once. Tests then call Consume or move a visitor, and step enough frames for the animations to
 * end before they read a scale or a fill.
 */
#include "MyAssets/IdleArcadePack/Scripts/Animation/PurchaseAnimation.h"

#include <gtest/gtest.h>

#include "MyAssets/IdleArcadePack/Scripts/Animation/WorkplaceUI.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"

namespace {

using kit_test::SetField;

// A kinematic player (tagged "Player") or another shape, away from the pads.
engine::SceneObject& MakeVisitor(const char* tag) {
    auto& visitor = engine::CreateObject(tag);
    visitor.SetTag(tag);
    // The zones are 2 wide around the origin, so the visitor stays outside until a test moves it.
    visitor.GetTransform().SetPosition({20, 0, 0});
    visitor.AddComponent<engine::RigidBody>().SetKinematic(true);
    visitor.AddComponent<engine::BoxHitShape>();
    return visitor;
}

class PurchaseAnimationTest : public ::testing::Test {
protected:
    PurchaseAnimation& MakePad(int price) {
        target = &engine::CreateObject("target");
        // Starts hidden, so that ActiveSelf tells whether the purchase has unlocked it.
        target->SetActive(false);
        ResourceContainer& container = kit_test::MakeContainer("pad", 3);
        pad = &container.Owner();
        auto& zone = pad->AddComponent<engine::BoxHitShape>();
        zone.SetSize({2, 2, 2});
        zone.SetTrigger(true);
        SetField(pad->AddComponent<ResourceInput>(), "_container", engine::ObjectLink{&container});
        auto& labelObject = engine::CreateObject("price");
        // No field links the label to the purchase, unlike the slider and the target; it is only a
        // child of the pad.
        labelObject.GetTransform().SetParent(&pad->GetTransform(), false);
        label = &labelObject.AddComponent<engine::TextLabel>();
        slider = &engine::CreateObject("slider").AddComponent<engine::Image>();
        auto& purchase = pad->AddComponent<PurchaseAnimation>();
        SetField(purchase, "_price", static_cast<int64_t>(price));
        SetField(purchase, "_target", engine::ObjectLink{target});
        SetField(purchase, "_slider", engine::ObjectLink{slider});
        engine::Runtime::Current().Step(0.02f);  // the start step, also in a test's own runtime
        return purchase;
    }
    float PadScale() const { return pad->GetTransform().LocalScale().x; }

    engine::Runtime runtime;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* pad = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Image* slider = nullptr;
};

TEST_F(PurchaseAnimationTest, PaysOneUnitPerConsumeAndUnlocksTheTargetAtThePrice) {
    // Held as a Ref because the last payment removes the component: the Ref then tests false,
    // where a plain reference would dangle.
    engine::Ref<PurchaseAnimation> purchase = MakePad(3);
    EXPECT_EQ(label->Text(), "3");
    purchase->Consume();
    EXPECT_EQ(label->Text(), "2");
    runtime.StepFrames(5, 0.02f);
    // One of three units is paid. The label changes within the call, but the slider needs these
    // 0.1 s to reach its fill.
    EXPECT_NEAR(slider->FillAmount(), 1.0f / 3, 1e-5f);
    purchase->Consume();
    purchase->Consume();
    EXPECT_EQ(label->Text(), "0");
    // Checked before another frame runs: the last payment shows the target and removes both
    // components within the call, and only the animations take time.
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_FALSE(purchase) << "removed at once";
    EXPECT_FALSE(pad->GetComponent<ResourceInput>());
    runtime.StepFrames(5, 0.02f);
    EXPECT_FLOAT_EQ(slider->FillAmount(), 1);
    // The paid pad has shrunk away by now, while the target needs the further frames below to
    // settle at scale 1.
    EXPECT_FLOAT_EQ(PadScale(), 0);
    runtime.StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(target->GetTransform().LocalScale().x, 1) << "the punch has settled";
}

TEST_F(PurchaseAnimationTest, TwoQuickPaymentsEndAtTheLaterFill) {
    PurchaseAnimation& purchase = MakePad(4);
    purchase.Consume();
    // Leaves the first fill just 0.04 s before the next payment. Two of four units must end at
    // 0.5, not at the 0.25 the first payment aimed for.
    runtime.Step(0.04f);
    purchase.Consume();
    runtime.StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(slider->FillAmount(), 0.5f);
}

TEST_F(PurchaseAnimationTest, ThePlayerGrowsAnUnpaidPad) {
    struct Case {
        int price;
        float inside;
    };
    // With 2 still to pay the pad grows to 1.5 while the player is inside; with nothing to pay it
    // keeps its scale of 1.
    for (const Case& c : {Case{2, 1.5f}, Case{0, 1.0f}}) {
        SCOPED_TRACE(c.price);
        // Each case runs in its own runtime, so the frames below must be stepped on this one and
        // not on the fixture's.
        engine::Runtime fresh;
        engine::SceneObject& player = MakeVisitor("Player");
        MakePad(c.price);
        player.GetTransform().SetPosition({0, 0, 0});
        fresh.StepFrames(15, 0.02f);
        EXPECT_FLOAT_EQ(PadScale(), c.inside);
        player.GetTransform().SetPosition({20, 0, 0});
        fresh.StepFrames(15, 0.02f);
        EXPECT_FLOAT_EQ(PadScale(), 1);
    }
}

TEST_F(PurchaseAnimationTest, APriceOfZeroIsPaidAndANegativeOneCountsAsZero) {
    for (int price : {0, -2}) {
        SCOPED_TRACE(price);
        engine::Runtime fresh;
        engine::LogCapture log;
        PurchaseAnimation& purchase = MakePad(price);
        // A negative price logs one error during the start step; zero is accepted silently.
        EXPECT_EQ(log.Errors().size(), price < 0 ? 1u : 0u);
        EXPECT_EQ(label->Text(), "0");
        // Consume does nothing on a pad that owes nothing: the label stays at 0, the target stays
        // hidden and the ResourceInput remains, unlike after a last payment.
        purchase.Consume();
        EXPECT_EQ(label->Text(), "0");
        EXPECT_FALSE(target->ActiveSelf());
        EXPECT_TRUE(pad->GetComponent<ResourceInput>());
    }
}

TEST(WorkplaceUITest, ShowsTheActiveDisplayWhileAPlayerIsInside) {
    engine::Runtime runtime;
    auto& active = engine::CreateObject("active");
    auto& inactive = engine::CreateObject("inactive");
    active.SetActive(false);
    auto& place = engine::CreateObject("workplace");
    auto& zone = place.AddComponent<engine::BoxHitShape>();
    zone.SetSize({2, 2, 2});
    zone.SetTrigger(true);
    auto& display = place.AddComponent<WorkplaceUI>();
    SetField(display, "_activeUI", engine::ObjectLink{&active});
    SetField(display, "_unactiveUI", engine::ObjectLink{&inactive});
    engine::SceneObject& other = MakeVisitor("Untagged");
    engine::SceneObject& player = MakeVisitor("Player");
    // A child with its own shape and tag, so moving the player brings two tagged shapes into the
    // zone together.
    engine::SceneObject& hand = engine::CreateObject("hand");
    hand.SetTag("Player");
    hand.GetTransform().SetParent(&player.GetTransform(), false);
    hand.AddComponent<engine::BoxHitShape>();
    runtime.Step(0.02f);

    // The untagged visitor enters first and must change neither the displays nor the scale.
    other.GetTransform().SetPosition({0, 0, 0});
    runtime.StepFrames(15, 0.02f);
    EXPECT_FALSE(active.ActiveSelf());
    EXPECT_FLOAT_EQ(place.GetTransform().LocalScale().x, 1);

    player.GetTransform().SetPosition({0, 0, 0});  // two "Player" shapes enter
    runtime.StepFrames(15, 0.02f);
    EXPECT_TRUE(active.ActiveSelf());
    EXPECT_FALSE(inactive.ActiveSelf());
    EXPECT_FLOAT_EQ(place.GetTransform().LocalScale().x, 1.5f);
    // At x = 9 the hand is outside while the player's own shape stays in. One tagged shape leaving
    // is enough to switch the displays back and restore the scale, so the display does not wait
    // for the last one.
    hand.GetTransform().SetLocalPosition({9, 0, 0});  // the first of them leaves
    runtime.StepFrames(15, 0.02f);
    EXPECT_FALSE(active.ActiveSelf());
    EXPECT_TRUE(inactive.ActiveSelf());
    EXPECT_FLOAT_EQ(place.GetTransform().LocalScale().x, 1);
}

}  // namespace
