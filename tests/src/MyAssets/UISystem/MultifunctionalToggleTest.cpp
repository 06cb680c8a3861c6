/*
 * Checks how two toggle components turn taps into sounds and state changes. A shared helper builds
 * either kind and sends its value changes into the stage's event list, where played clips land
 * too, so the expected lists also fix that the sound comes before the change.
 */
#include <gtest/gtest.h>

#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalCheckBox.h"
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalToggle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/MyAssets/UISystem/UIKitStage.h"

namespace {

using Events = std::vector<std::string>;

// The toggle takes over the connection, which keeps the listener attached after this function
// returns. The listener holds a reference to the stage, so the stage must outlive the toggle.
template <class T>
T& MakeToggle(tests::UIKitStage& stage) {
    engine::SceneObject& object = stage.Element("Toggle", {0, 0}, {100, 100});
    object.AddComponent<engine::Image>();
    T& toggle = object.AddComponent<T>();
    engine::Connection c =
        toggle.OnValueChanged.Connect([&stage](bool on) { stage.events.push_back(on ? "on" : "off"); });
    toggle.KeepUntilDestroyed(std::move(c));
    return toggle;
}

TEST(MultifunctionalCheckBox, ClicksPlayTheSoundAndNeverSwitchIt) {
    tests::UIKitStage stage;
    auto& box = MakeToggle<MultifunctionalCheckBox>(stage);
    EXPECT_TRUE(box.GetComponent<engine::CanvasGroup>());
    box.EnableSound = true;
    box.ClickedAudio = stage.Clip("check");
    // Two taps would bring a switching toggle back to off, so IsOn alone could not show a change;
    // the event list, free of "on" and "off", does.
    stage.Tap({50, 50});
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), (Events{"sound check", "sound check"}));
    EXPECT_FALSE(box.IsOn());

    box.SetIsOn(true);
    EXPECT_EQ(stage.TakeEvents(), Events{"on"}) << "code still switches it";
    box.OnSubmit();
    EXPECT_EQ(stage.TakeEvents(), Events{"off"}) << "and so does submit";

    box.ClickedAudio = {};
    stage.Tap({50, 50});
    EXPECT_TRUE(stage.TakeEvents().empty()) << "no clip: a click does nothing at all";
}

TEST(MultifunctionalToggle, TheClipFollowsTheStateBeforeTheClick) {
    struct Case {
        const char* Name;
        bool Sound, OnClip, OffClip;
        Events FirstTwoClicks;
    };
    // A toggle that is off plays the on clip, or the off clip if there is no on clip; one that is
    // on plays only the off clip. With just the off clip both taps sound, with just the on clip
    // the second is silent.
    const Case cases[] = {
        {"both clips", true, true, true, {"sound on", "on", "sound off", "off"}},
        {"only the off clip", true, false, true, {"sound off", "on", "sound off", "off"}},
        {"only the on clip", true, true, false, {"sound on", "on", "off"}},
        {"sound off", false, true, true, {"on", "off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new stage for each case, so no events or toggle state carry over.
        tests::UIKitStage stage;
        auto& toggle = MakeToggle<MultifunctionalToggle>(stage);
        toggle.EnableSound = c.Sound;
        if (c.OnClip)
            toggle.OnSoundClip = stage.Clip("on");
        if (c.OffClip)
            toggle.OffSoundClip = stage.Clip("off");
        stage.Tap({50, 50});
        stage.Tap({50, 50});
        EXPECT_EQ(stage.TakeEvents(), c.FirstTwoClicks);
    }
}

TEST(MultifunctionalToggle, AToggleThatIsNotInteractablePlaysTheOnClipAndStaysOff) {
    tests::UIKitStage stage;
    auto& toggle = MakeToggle<MultifunctionalToggle>(stage);
    toggle.EnableSound = true;
    toggle.OnSoundClip = stage.Clip("on");
    toggle.SetInteractable(false);
    // The toggle is off and stays off, so the on clip is chosen although no change follows.
    stage.Tap({50, 50});
    EXPECT_EQ(stage.TakeEvents(), Events{"sound on"});
    EXPECT_FALSE(toggle.IsOn());
}

}  // namespace
