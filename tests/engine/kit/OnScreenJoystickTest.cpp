#include "engine/kit/OnScreenJoystick.h"

#include <gtest/gtest.h>

#include "engine/input/InputService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIStage.h"
#include "support/MathExpect.h"

namespace {

using engine::InputService;
using engine::RectTransform;
using engine::Vector2;
using engine::kit::OnScreenJoystick;
using tests::ExpectNear;

// A 400-unit background at (100, 100): its centre is (300, 300); the handle may go 100 from it.
class OnScreenJoystickTest : public ::testing::Test {
protected:
    OnScreenJoystickTest() {
        engine::SceneObject& background = stage.Element("Joystick", {100, 100}, {400, 400});
        background.AddComponent<engine::Image>();
        engine::SceneObject& handle = stage.Element("Handle", {0, 0}, {80, 80}, &background.GetTransform());
        handle.AddComponent<engine::Image>();  // a press on the knob is the stick's too
        handleRect = &dynamic_cast<RectTransform&>(handle.GetTransform());
        handleRect->SetAnchorMin({0.5f, 0.5f});
        handleRect->SetAnchorMax({0.5f, 0.5f});
        handleRect->SetPivot({0.5f, 0.5f});
        handleRect->SetAnchoredPosition({0, 0});
        joystick = &background.AddComponent<OnScreenJoystick>();
        joystick->Handle = handleRect;
    }

    engine::testing::UIStage stage;
    InputService& input = InputService::Current();
    OnScreenJoystick* joystick = nullptr;
    RectTransform* handleRect = nullptr;
};

TEST_F(OnScreenJoystickTest, TheHandleFollowsThePointerWithinTheRadius) {
    struct Case {
        Vector2 drag;
        Vector2 direction;
    };
    const Case cases[] = {
        {{350, 300}, {0.5f, 0}},             // inside: the offset over the radius
        {{300, 240}, {0, -0.6f}},            // down is negative
        {{480, 300}, {1, 0}},                // past the radius: held on its rim
        {{500, 500}, {0.70711f, 0.70711f}},  // diagonally past it: the length is 1, not each axis
        {{120, 120}, {-0.70711f, -0.70711f}},
    };
    input.PressAt({300, 300}, 0);
    input.MoveTo({330, 330}, 0);  // past the drag threshold
    stage.runtime.Step(0.02f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag to " << c.drag.x << ", " << c.drag.y);
        input.MoveTo(c.drag, 0);
        stage.runtime.Step(0.02f);
        ExpectNear(joystick->Direction(), c.direction, 1e-4f);
        ExpectNear(handleRect->AnchoredPosition(), c.direction * 100.0f, 1e-2f);
    }
}

TEST_F(OnScreenJoystickTest, ReleaseCentresTheHandleAndReportsNoDirection) {
    input.PressAt({320, 300}, 0);
    input.MoveTo({380, 300}, 0);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0.8f, 0});
    EXPECT_TRUE(joystick->IsHeld());

    input.ReleaseAt({380, 300}, 0);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0, 0});
    ExpectNear(handleRect->AnchoredPosition(), {0, 0});
    EXPECT_FALSE(joystick->IsHeld());

    // Disabling a held stick lets go of it too.
    input.PressAt({320, 300}, 0);
    stage.runtime.Step(0.02f);
    joystick->SetEnabled(false);
    ExpectNear(joystick->Direction(), {0, 0});
}

TEST_F(OnScreenJoystickTest, ASecondTouchNeitherMovesNorReleasesIt) {
    input.PressAt({300, 300}, 1);
    input.MoveTo({350, 300}, 1);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0.5f, 0});

    // A second finger down elsewhere on the screen, then one down on the stick itself: both drag.
    input.PressAt({900, 1500}, 2);
    input.MoveTo({700, 1000}, 2);
    input.PressAt({300, 400}, 3);
    input.MoveTo({200, 400}, 3);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0.5f, 0});

    input.ReleaseAt({700, 1000}, 2);
    input.ReleaseAt({200, 400}, 3);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0.5f, 0});
    EXPECT_TRUE(joystick->IsHeld());

    input.MoveTo({300, 250}, 1);
    input.ReleaseAt({300, 250}, 1);
    stage.runtime.Step(0.02f);
    ExpectNear(joystick->Direction(), {0, 0});
}

}  // namespace
