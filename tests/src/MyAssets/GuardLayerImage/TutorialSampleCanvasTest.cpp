/*
 * Plays through the sample script that leads the guard layer's hole from button to button. The
 * fixture builds the scene, fills the script's fields and steps once so that its start runs. Tap
 * then sends a click and returns the log lines it caused, while the hole's left edge tells which
 * target is current. The last test leaves fields empty to see how far the start gets.
 */
#include "MyAssets/GuardLayerImage/Scripts/TutorialSampleCanvas.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/input/InputService.h"
#include "src/MyAssets/GuardLayerImage/GuardLayerStage.h"

namespace {

// Three buttons in a row and an area around button3; the guard layer drawn over all of them.
class TutorialSample : public ::testing::Test {
protected:
    TutorialSample() {
        engine::Ref<engine::SceneObject> area = stage.Target("Area1", {600, 300}, {300, 200});
        script = &engine::CreateObject("Script").AddComponent<QuaverUtil::TutorialSampleCanvas>();
        script->tutorialLayerImage = stage.layer;
        script->button1 = MakeButton("Button1", {200, 300});
        script->button2 = MakeButton("Button2", {400, 300});
        script->button3 = MakeButton("Button3", {600, 300});
        script->area1 = area;
        // The layer was created before the buttons and would lie under them, where it could not
        // catch their clicks.
        stage.DrawLayerOnTop();
        // The script's start reads its fields in this frame, so they must be set by now.
        stage.runtime.Step(0.02f);
    }

    engine::Ref<engine::Button> MakeButton(const char* name, engine::Vector2 centre) {
        engine::SceneObject& object = stage.Target(name, centre, {100, 100});
        // A target image without a sprite cuts no hole: the buttons have one.
        object.AddComponent<engine::Image>().SetSprite(engine::Ref<engine::Sprite>(sprite));
        return engine::Ref<engine::Button>(object.AddComponent<engine::Button>());
    }

    std::vector<std::string> Tap(engine::Vector2 at) {
        // Captures from just before the tap, so earlier messages stay out of the result.
        engine::LogCapture log;
        engine::InputService::Current().TapAt(at);
        stage.runtime.StepFrames(2, 0.02f);
        return log.Texts();
    }

    tests::GuardLayerStage stage;
    // Must follow stage, as members are initialized in declaration order. The buttons share this
    // sprite because another MakeSprite call would destroy it.
    engine::Sprite& sprite = stage.MakeSprite({0, 0, 64, 64}, {64, 64});
    QuaverUtil::TutorialSampleCanvas* script = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TutorialSample, TheHoleWalksThroughTheButtonsAsTheyAreClicked) {
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 150) << "the hole opens over button1";
    EXPECT_EQ(Tap({400, 300}), Lines{"ガード領域がクリックされた"});
    EXPECT_EQ(Tap({600, 300}), Lines{"ガード領域がクリックされた"});
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 150) << "guard clicks leave the hole";

    EXPECT_EQ(Tap({200, 300}), Lines{"Button1 がクリックされた"});
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 350);
    EXPECT_EQ(Tap({400, 300}), Lines{"Button2 がクリックされた"});
    // 600 - 300 / 2 = 450; an edge at button3 itself would be at 550.
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 450) << "over area1";
    EXPECT_EQ(Tap({200, 300}), Lines{"ガード領域がクリックされた"});
    EXPECT_EQ(Tap({600, 300}), Lines{"Button3 がクリックされた"});
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 150) << "back to button1";
}

TEST(TutorialSampleFaults, AnEmptyFieldFaultsTheStartAfterTheStepsBeforeIt) {
    tests::GuardLayerStage stage;
    engine::SceneObject& button = stage.Target("Button1", {200, 300}, {100, 100});
    button.AddComponent<engine::Image>().SetSprite(
        engine::Ref<engine::Sprite>(stage.MakeSprite({0, 0, 64, 64}, {64, 64})));
    auto& script = engine::CreateObject("Script").AddComponent<QuaverUtil::TutorialSampleCanvas>();
    script.tutorialLayerImage = stage.layer;
    script.button1 = engine::Ref<engine::Button>(button.AddComponent<engine::Button>());
    engine::LogCapture log;
    stage.runtime.Step(0.02f);
    // The fault becomes one logged error instead of leaving Step, and what the start did before it
    // remains.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 150) << "the hole was already set on button1";
}

}  // namespace
