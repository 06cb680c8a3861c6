/*
 * Drives a kinematic capsule character with simulated presses on an on-screen stick and checks
 * what the player component passes on. How far the stick is pushed, from 0 to 1, times the
 * player's speed becomes the MoveControl's speed, and the Animator receives the current speed and
 * the ground state. The fixture builds the stage, floor, clip and controller; Character then
 * builds the player and wires it to the stick. Input has to be sent before the frames that are to
 * read it.
 */
#include "MyAssets/Player.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Objects.h"
#include "engine/input/InputService.h"
#include "engine/kit/GroundCheck.h"
#include "engine/kit/MoveControl.h"
#include "engine/kit/OnScreenJoystick.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStage.h"
#include "support/MathExpect.h"

namespace {

using engine::AnimatorParameterType;
using engine::Vector2;
using engine::kit::MoveControl;
using engine::kit::OnScreenJoystick;

// The serialized fields, as a scene sets them.
class TestPlayer : public Player {
public:
    ENGINE_OBJECT_TYPE(TestPlayer)
    void Wire(OnScreenJoystick* joystick, float speed) {
        // A null joystick is accepted here; one test wires it in later to make the frame step
        // fault.
        _joystick = joystick;
        _speed = speed;
    }
};

// A capsule character on a floor, with the player's animator parameters, and a stick of radius
// 100 centred at (300, 300) on the screen.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        auto& floor = engine::CreateObject("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        // A box 1 high centred at y -0.5 puts the floor's top at y 0.
        floor.AddComponent<engine::BoxHitShape>().SetSize({100, 1, 100});

        clip.Length = 1;
        clip.Loop = true;
        controller.Parameters = {{"IsGround", AnimatorParameterType::Bool},
                                 {"Speed", AnimatorParameterType::Float}};
        controller.States = {{"Idle", engine::Ref<engine::AnimationClip>(&clip)}};

        // The element covers 200 to 400 on both axes, which gives the centre (300, 300) and the
        // radius 100.
        engine::SceneObject& stick = stage.Element("Joystick", {200, 200}, {200, 200});
        stick.AddComponent<engine::Image>();
        joystick = &stick.AddComponent<OnScreenJoystick>();
    }

    TestPlayer& Character(bool withAnimator = true) {
        auto& object = engine::CreateObject("player");
        // A capsule 2 high centred at 1.02 has its lowest point 0.02 above the floor, near enough
        // for the ground check to report ground.
        object.GetTransform().SetPosition({0, 1.02f, 0});
        auto& capsule = object.AddComponent<engine::CapsuleHitShape>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        object.AddComponent<engine::RigidBody>().SetKinematic(true);
        object.AddComponent<engine::kit::GroundCheck>();
        control = &object.AddComponent<MoveControl>();
        control->Acceleration = 0;  // at once, so one frame shows the speed
        if (withAnimator) {
            animator = &object.AddComponent<engine::Animator>();
            animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
        }
        auto& player = object.AddComponent<TestPlayer>();
        player.Wire(joystick, 4);
        return player;
    }

    // Declared first, so the stage is constructed before the next member's initializer asks for
    // the current input service.
    engine::testing::UIStage stage;
    engine::InputService& input = engine::InputService::Current();
    engine::AnimationClip clip;
    engine::AnimatorController controller;
    OnScreenJoystick* joystick = nullptr;
    MoveControl* control = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(PlayerTest, TheSpeedFollowsHowFarTheStickIsPushed) {
    TestPlayer& player = Character();
    struct Case {
        Vector2 press;  // none held when outside the stick
        Vector2 drag;
        float moveSpeed;
    };
    const Case cases[] = {
        {{-1, -1}, {-1, -1}, 0},      // released: speed 0, a move toward (0, 0)
        {{350, 300}, {350, 300}, 2},  // half way: 0.5 × 4
        {{300, 350}, {300, 500}, 4},  // dragged past the rim: full speed
        {{-1, -1}, {-1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "press at " << c.press.x << ", " << c.press.y);
        // Ends the press left by the previous case, and the step after it lets the stick see the
        // release before a new press begins.
        input.ReleaseAt({0, 0}, 0);
        stage.runtime.Step(0.02f);
        if (c.press.x >= 0) {
            input.PressAt(c.press, 0);
            input.MoveTo(c.drag, 0);
        }
        stage.runtime.StepFrames(3, 0.02f);
        EXPECT_FLOAT_EQ(control->MoveSpeed, c.moveSpeed);
        EXPECT_NEAR(control->CurrentSpeed(), c.moveSpeed, 1e-3f);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), control->CurrentSpeed());
        EXPECT_TRUE(animator->GetBool("IsGround"));
    }
    // Pushed up the stick's y: the character went along world +Z.
    EXPECT_GT(player.GetTransform().Position().z, 0.1f);
    // The last case had the stick released, so this also shows that a zero move keeps the earlier
    // facing.
    tests::ExpectNear(player.GetTransform().Forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(PlayerTest, OffTheGroundIsGroundIsFalse) {
    // At y 5 the capsule's lowest point is 4 above the floor.
    Character().GetTransform().SetPosition({0, 5, 0});
    stage.runtime.Step(0.02f);
    EXPECT_FALSE(animator->GetBool("IsGround"));
}

TEST_F(PlayerTest, AMissingReferenceFaultsOnlyTheFrameStep) {
    TestPlayer& noAnimator = Character(false);
    input.PressAt({350, 300}, 0);
    // A fault in the component's frame step does not leave the runtime as an exception, so its
    // effect has to be read from the state afterwards.
    EXPECT_NO_THROW(stage.runtime.StepFrames(3, 0.02f));
    EXPECT_FLOAT_EQ(control->MoveSpeed, 2);  // Move ran; Animation() faulted on the animator

    // With the stick gone the fault comes before any movement, which the unchanged position shows.
    noAnimator.Wire(nullptr, 4);
    const auto before = noAnimator.GetTransform().Position();
    EXPECT_NO_THROW(stage.runtime.StepFrames(3, 0.02f));
    tests::ExpectNear(noAnimator.GetTransform().Position(), before);
}

}  // namespace
