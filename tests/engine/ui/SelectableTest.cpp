/*
 * Checks the controls that react to a pointer: button, toggle and slider, along with the canvas
 * group that can disable or fade what is below it. Controls are placed on a shared stage with an
 * image behind them, then driven both by pointer input and by direct calls. The tests compare
 * callbacks, colours and values, and look at input the control must refuse as closely as at input
 * it must accept.
 */
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Objects.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIStage.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

using testing::UIStage;

class SelectableTest : public ::testing::Test {
protected:
    template <class T>
    T& Add(const std::string& name, Vector2 position) {
        // The image goes on before the control, so the control has a graphic to tint and to be
        // hit. Its green of 0.5 shows whether a tint multiplies the base colour or replaces it.
        SceneObject& object = stage.Element(name, position, {100, 100});
        object.AddComponent<Image>().SetColor({1, 0.5f, 1, 1});
        return object.AddComponent<T>();
    }
    // Press and release each take a step of their own, so a test can look at the state in between,
    // which a whole tap would hide.
    void Press(Vector2 at) {
        InputService::Current().PressAt(at);
        stage.runtime.Step(0.02f);
    }
    void Release(Vector2 at) {
        InputService::Current().ReleaseAt(at);
        stage.runtime.Step(0.02f);
    }
    UIStage stage;
};

TEST_F(SelectableTest, ButtonTintsItsGraphicByStateAndClicksOnlyWhileInteractable) {
    Button& button = Add<Button>("Button", {0, 0});
    button.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.DisabledColor = {1, 1, 1, 0.5f};
    int clicks = 0;
    button.OnClick.AddListener([&] { ++clicks; });
    stage.runtime.Step(0.02f);
    const Image& image = *button.GetComponent<Image>();
    tests::ExpectNear(image.Color(), {1, 0.5f, 1, 1});

    // The pressed tint multiplies each channel of the base colour: green becomes 0.5 * 0.5 = 0.25.
    // After the release the base colour must be back unchanged, not tinted twice.
    Press({50, 50});
    tests::ExpectNear(image.Color(), {0.5f, 0.25f, 0.5f, 1});
    Release({50, 50});
    tests::ExpectNear(image.Color(), {1, 0.5f, 1, 1});
    EXPECT_EQ(clicks, 1);

    // The disabled tint shows at once, with no step in between. The tap and the submit call are
    // separate ways to click, and both must be refused.
    button.SetInteractable(false);
    tests::ExpectNear(image.Color(), {1, 0.5f, 1, 0.5f});
    stage.Tap({50, 50});
    button.OnSubmit();
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(true);
    SceneObject& group = stage.Element("Group", {0, 0}, {10, 10});
    // The button's own flag is on again at this point, so only the group above it can make it
    // refuse the tap.
    button.GetTransform().SetParent(&group.GetTransform());
    group.AddComponent<CanvasGroup>().Interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    stage.Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "a canvas group that is not interactable";
    // Writing the group's field is enough to free the button, which submits on the very next call.
    group.GetComponent<CanvasGroup>()->Interactable = true;
    button.OnSubmit();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SelectableTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    Toggle& a = Add<Toggle>("A", {0, 0});
    Toggle& b = Add<Toggle>("B", {200, 0});
    SceneObject& mark = stage.Element("Mark", {0, 0}, {10, 10}, &a.GetTransform());
    // The mark's enabled state has to follow the toggle both ways.
    a.CheckMark = Ref<Graphic>(mark.AddComponent<Image>());
    std::vector<std::string> changes;
    Connection ca = a.OnValueChanged.Connect([&](bool on) { changes.push_back(on ? "A on" : "A off"); });
    Connection cb = b.OnValueChanged.Connect([&](bool on) { changes.push_back(on ? "B on" : "B off"); });

    stage.Tap({50, 50});
    EXPECT_TRUE(a.IsOn());
    EXPECT_TRUE(a.CheckMark->Enabled());
    stage.Tap({50, 50});
    EXPECT_FALSE(a.IsOn());
    EXPECT_FALSE(a.CheckMark->Enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"A on", "A off"}));

    changes.clear();
    // Both toggles are off when they join. Turning B on makes the group switch A off first, so "A
    // off" is reported before "B on".
    ToggleGroup& group = CreateObject("Group").AddComponent<ToggleGroup>();
    a.SetGroup(Ref<ToggleGroup>(group));
    b.SetGroup(Ref<ToggleGroup>(group));
    stage.Tap({50, 50});
    stage.Tap({250, 50});
    stage.Tap({250, 50});  // the on toggle of a group without switch-off stays on
    EXPECT_EQ(changes, (std::vector<std::string>{"A on", "A off", "B on"}));
    // With switch-off allowed, the tap that was ignored before now turns B off, and the group may
    // have no toggle on.
    group.AllowSwitchOff = true;
    stage.Tap({250, 50});
    EXPECT_FALSE(group.AnyTogglesOn());

    changes.clear();
    // The silent setter has already turned A on, so the second call changes nothing and must not
    // report.
    a.SetIsOnWithoutNotify(true);
    a.SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    // Being not interactable blocks the pointer only. B ignores the tap, while A can still be
    // switched off from code and reports it.
    b.SetInteractable(false);
    stage.Tap({250, 50});
    EXPECT_FALSE(b.IsOn());
    a.SetInteractable(false);
    a.SetIsOn(false);
    EXPECT_EQ(changes, std::vector<std::string>{"A off"}) << "code sets a toggle that is not interactable";
}

TEST_F(SelectableTest, SliderClampsDrivesItsFillAndTweens) {
    Slider& slider = Add<Slider>("Slider", {0, 0});
    SceneObject& fill = stage.Element("Fill", {0, 0}, {0, 0}, &slider.GetTransform());
    slider.FillRect = Ref<RectTransform>(dynamic_cast<RectTransform&>(fill.GetTransform()));
    std::vector<float> values;
    Connection c = slider.OnValueChanged.Connect([&](float v) { values.push_back(v); });

    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider.FillRect->AnchorMax().x, 0.25f);
    // The range is still 0 to 1, so 2 is held to 1. The repeated call leaves the value as it was,
    // and so adds no third entry.
    slider.SetValue(2);
    slider.SetValue(2);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1}));

    // The value is still 1 after the range grows. The tween runs from 1 to 3 in one second, so 25
    // steps of 0.02 reach 2, and the fill's anchor is 2 / 4 = 0.5. The next 30 steps pass the end,
    // where the value must be exactly 3.
    slider.SetRange(0, 4);
    slider.TweenValue(3, 1).SetEase(Ease::Linear);
    stage.runtime.StepFrames(25, 0.02f);
    EXPECT_NEAR(slider.Value(), 2, 0.01f);
    EXPECT_NEAR(slider.FillRect->AnchorMax().x, 0.5f, 0.01f);
    stage.runtime.StepFrames(30, 0.02f);
    EXPECT_FLOAT_EQ(slider.Value(), 3);

    // A drag across the slider sets the value from the pointer's place.
    InputService& input = InputService::Current();
    // The slider is 100 wide and starts at x = 0, so ending at 50 gives half of the range, 0.5 * 4
    // = 2.
    input.PressAt({10, 50});
    input.MoveTo({50, 50});
    input.ReleaseAt({50, 50});
    stage.runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(slider.Value(), 2);
}

TEST_F(SelectableTest, ACanvasGroupFadesTheGraphicsUnderIt) {
    SceneObject& group = stage.Element("Group", {0, 0}, {10, 10});
    SceneObject& child = stage.Element("Child", {0, 0}, {10, 10}, &group.GetTransform());
    child.AddComponent<Image>().SetColor({1, 1, 1, 1});
    CanvasGroup& canvasGroup = group.AddComponent<CanvasGroup>();
    // The fade shows in the vertices handed to the renderer: 255 * 0.5 = 127.5, rounded up to 128.
    // Disabling the group must lift the fade again at the next step, though its alpha is still
    // 0.5.
    canvasGroup.SetAlpha(0.5f);
    stage.runtime.Step(0.02f);
    const CanvasRenderer& renderer = *child.GetComponent<CanvasRenderer>();
    ASSERT_FALSE(renderer.Vertices().empty());
    EXPECT_EQ(int(renderer.Vertices()[0].Color.a), 128);
    canvasGroup.SetEnabled(false);
    stage.runtime.Step(0.02f);
    EXPECT_EQ(int(renderer.Vertices()[0].Color.a), 255);
}

}  // namespace
}  // namespace engine
