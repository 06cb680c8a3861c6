/*
 * Drives a button component through taps and timed frames and checks its clicks, sounds, scale
 * tweens, loading state and label. The fixture builds the button on a 100 by 100 element and
 * routes its clicks into the event list that also receives played sounds, so one comparison checks
 * both what happened and in which order. Tests set the button's fields, step one frame where its
 * start-up matters, then tap or advance time and read the local scale.
 */
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "src/MyAssets/UISystem/UIKitStage.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;
using Events = std::vector<std::string>;

class MultifunctionalButtonTest : public ::testing::Test {
protected:
    // The scale is set before the component is added, so the button never sees a different
    // starting scale. Fields that a test sets on the returned button are in place before the first
    // frame runs.
    MultifunctionalButton& MakeButton(Vector3 scale = {1, 1, 1}) {
        engine::SceneObject& object = stage.Element("Button", {0, 0}, {100, 100});
        object.GetTransform().SetLocalScale(scale);
        auto& button = object.AddComponent<MultifunctionalButton>();
        button.OnClick.AddListener([this] { stage.events.push_back("click"); });
        return button;
    }
    Vector3 Scale(const MultifunctionalButton& b) const { return b.GetTransform().LocalScale(); }
    // Rounding keeps the frame count exact: 0.29 * 100 is slightly below 29 in binary, and a plain
    // cast would step 28 frames.
    void Seconds(double s) { stage.runtime.StepFrames(static_cast<int>(std::lround(s * 100)), 0.01f); }

    tests::UIKitStage stage;
};

TEST_F(MultifunctionalButtonTest, ItsObjectGetsACanvasGroupAndAnImage) {
    MultifunctionalButton& button = MakeButton();
    EXPECT_TRUE(button.GetComponent<engine::CanvasGroup>());
    EXPECT_TRUE(button.GetComponent<engine::Image>());
}

TEST_F(MultifunctionalButtonTest, TheSoundPlaysBeforeTheListenersAndAlsoWhenNotInteractable) {
    MultifunctionalButton& button = MakeButton();
    button.EnableSound = true;
    button.ClickedAudio = stage.Clip("tap");
    stage.runtime.Step(0.01f);
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), (Events{"sound tap", "click"}));
    // TakeEvents empties the list, so the next check sees only the tap made after this call.
    button.SetButtonEnabled(false, false);
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), Events{"sound tap"});
    // EnableSound stays true here, so the missing clip alone must silence the tap.
    button.ClickedAudio = {};
    button.SetButtonEnabled(true);
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), Events{"click"});
}

TEST_F(MultifunctionalButtonTest, PressingScalesDownAndReleasingBackAlsoWhenNotInteractable) {
    MultifunctionalButton& button = MakeButton({2, 2, 2});
    button.EnablePressedAnimation = true;
    button.SetInteractable(false);
    stage.runtime.Step(0.01f);
    engine::InputService::Current().PressAt({50, 50});
    Seconds(0.25);
    // 1.76 is 0.88 of the starting scale 2. Starting away from 1 tells a factor on the button's
    // own scale from a fixed pressed size.
    tests::ExpectNear(Scale(button), {1.76f, 1.76f, 1.76f});
    engine::InputService::Current().ReleaseAt({50, 50});
    Seconds(0.25);
    tests::ExpectNear(Scale(button), {2, 2, 2});
}

TEST_F(MultifunctionalButtonTest, TheIdlePulseCyclesUntilStopped) {
    MultifunctionalButton& button = MakeButton();
    button.EnableAutoScaleAnimation = true;
    button.AutoScaleInterval = 0.5f;
    stage.runtime.Step(0.01f);  // start: the pulse begins
    // The waits add up to 0.3, 0.7, 1.1 and 1.35 s. Of the 1.2 s cycle the 0.5 s interval leaves
    // 0.7 s of movement, so 0.7 and 1.1 both read 0.9, and 1.35 is 0.15 s into the next growth.
    Seconds(0.3);
    EXPECT_NEAR(Scale(button).x, 1.05f, 0.01f) << "grown to the peak";
    Seconds(0.4);
    EXPECT_NEAR(Scale(button).x, 0.9f, 0.01f) << "shrunk back";
    Seconds(0.4);
    EXPECT_NEAR(Scale(button).x, 0.9f, 1e-4f) << "pausing for the interval";
    Seconds(0.25);
    EXPECT_GT(Scale(button).x, 0.95f) << "a cycle lasts 1.2 s: the next has begun";

    button.StopAnimation();
    // Sampled while the button is growing, so a pulse that went on would change the value during
    // the next second.
    const float stopped = Scale(button).x;
    Seconds(1);
    EXPECT_FLOAT_EQ(Scale(button).x, stopped);
}

TEST_F(MultifunctionalButtonTest, APopUpVanishesWaitsAndSettlesAtUnitScale) {
    MultifunctionalButton& button = MakeButton({2, 2, 2});
    stage.runtime.Step(0.01f);
    button.PlayPopUpAnimation(0.5f);
    tests::ExpectNear(Scale(button), {0, 0, 0});
    // 0.45 s is still inside the 0.5 s delay; the next 0.15 s reach 0.1 s into the growth, where
    // the scale is above its final value.
    Seconds(0.45);
    tests::ExpectNear(Scale(button), {0, 0, 0});
    Seconds(0.15);
    EXPECT_GT(Scale(button).x, 1.0f) << "out-back overshoots";
    // Called while the first pop-up is still running: the scale must drop to zero at once, and the
    // older tween must not disturb the end value of 1. That end value does not depend on the
    // starting scale of 2.
    button.PlayPopUpAnimation();
    tests::ExpectNear(Scale(button), {0, 0, 0});
    Seconds(0.25);
    tests::ExpectNear(Scale(button), {1, 1, 1});
}

TEST_F(MultifunctionalButtonTest, TheLoadingStateSpinsItsImageAndBlocksClicks) {
    MultifunctionalButton& button = MakeButton();
    button.EnableAutoScaleAnimation = true;
    engine::SceneObject& spinner = stage.Element("Spinner", {0, 0}, {10, 10}, &button.GetTransform());
    spinner.GetTransform().SetLocalEulerAngles({0, 0, 30});
    button.LoadingImage = engine::Ref<engine::Image>(spinner.AddComponent<engine::Image>());
    // This frame starts the idle pulse, so the loading state below has a running pulse to stop.
    stage.runtime.Step(0.01f);

    button.SetLoadingState(false);  // never loading: hidden, interactable, nothing else
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_TRUE(button.Interactable());

    button.SetLoadingState(true);
    EXPECT_TRUE(button.IsLoading);
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_FALSE(button.Interactable());
    Seconds(0.25);
    // The angle reads back as 300, not -60. A quarter turn in 0.25 s averages 3.6 degrees a frame,
    // so the tolerance is smaller than one frame of turning.
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 30 - 90 + 360, 1.5f)
        << "a quarter turn clockwise";
    stage.Tap({50, 50});
    EXPECT_TRUE(stage.TakeEvents().empty());

    button.SetLoadingState(true);  // rewinds the first spinner and starts again from there
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 30, 1e-3f);
    button.SetLoadingState(false);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 30, 1e-3f);
    // Taken after loading has ended, to show that leaving the loading state does not start the
    // pulse again.
    const float scale = Scale(button).x;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Scale(button).x, scale) << "the pulse stays stopped";
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), Events{"click"});
}

TEST_F(MultifunctionalButtonTest, SetTextWritesTheLabelWhenThereIsOne) {
    MultifunctionalButton& button = MakeButton();
    // TextMesh is still unset here, and the call must simply do nothing.
    button.SetText("ignored");
    engine::SceneObject& label = stage.Element("Label", {0, 0}, {10, 10}, &button.GetTransform());
    button.TextMesh = engine::Ref<engine::TextLabel>(label.AddComponent<engine::TextLabel>());
    button.SetText("Play");
    EXPECT_EQ(button.TextMesh->Text(), "Play");
}

}  // namespace
