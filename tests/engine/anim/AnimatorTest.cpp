#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::AnimatorParameterType;
using engine::ConditionMode;
using engine::Vector3;

// A clip that moves the object at `path` along x from `from` to `to` over one second.
void MoveClip(engine::AnimationClip& clip, const char* path, float from, float to, bool loop = false) {
    clip.SetName(path);
    clip.Length = 1;
    clip.Loop = loop;
    engine::AnimationCurve curve;
    curve.Path = path;
    curve.Keys = {{0, {from, 0, 0}}, {1, {to, 0, 0}}};
    clip.Curves = {curve};
}

// Idle holds "Arm" at x = 0, Swing moves it from 0 to 10 and returns to Idle at its end; the
// trigger "Swing" starts it, from any state; "Run" (bool) and "Speed" (float above 0.5) lead to Run.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        MoveClip(idle, "Arm", 0, 0, true);
        MoveClip(swing, "Arm", 0, 10);
        MoveClip(run, "Arm", -5, -5, true);
        controller.Parameters = {{"Swing", AnimatorParameterType::Trigger},
                                 {"Run", AnimatorParameterType::Bool},
                                 {"Speed", AnimatorParameterType::Float},
                                 {"Unused", AnimatorParameterType::Trigger}};
        controller.States = {{"Idle", engine::Ref<engine::AnimationClip>(&idle)},
                             {"Swing", engine::Ref<engine::AnimationClip>(&swing)},
                             {"Run", engine::Ref<engine::AnimationClip>(&run)}};
        engine::AnimatorTransition toSwing{"Any", "Swing", {{"Swing", ConditionMode::If}}};
        engine::AnimatorTransition back{"Swing", "Idle", {}, true, 1.0f};
        engine::AnimatorTransition toRun{
            "Idle", "Run", {{"Run", ConditionMode::If}, {"Speed", ConditionMode::Greater, 0.5f}}};
        controller.Transitions = {toSwing, back, toRun};
        controller.Validate();

        auto& object = engine::CreateObject("Gatherer");
        arm = &engine::CreateObject("Arm").GetTransform();
        arm->SetParent(&object.GetTransform());
        animator = &object.AddComponent<engine::Animator>();
        animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
    }

    float ArmX() const { return arm->LocalPosition().x; }

    engine::Runtime runtime;
    engine::AnimationClip idle, swing, run;
    engine::AnimatorController controller;
    engine::Transform* arm = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsTheClipAndIsConsumed) {
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Swing");
    EXPECT_TRUE(animator->GetTrigger("Swing"));
    runtime.Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Swing");
    EXPECT_FALSE(animator->GetTrigger("Swing"));
    runtime.StepFrames(4, 0.1f);
    EXPECT_NEAR(ArmX(), 4, 1e-4f);
    // The exit-time transition returns to Idle once the clip has played to its end.
    runtime.StepFrames(6, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(ArmX(), 0, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerNoTransitionTestsStaysSet) {
    animator->SetTrigger("Unused");
    runtime.StepFrames(5, 0.1f);
    EXPECT_TRUE(animator->GetTrigger("Unused"));
    animator->ResetTrigger("Unused");
    EXPECT_FALSE(animator->GetTrigger("Unused"));
}

TEST_F(AnimatorTest, ATriggerSetDuringTheClipWaitsForTheNextAnyStateTransition) {
    animator->SetTrigger("Swing");
    runtime.Step(0.1f);
    // The any-state transition does not restart the state that plays, so the trigger waits.
    animator->SetTrigger("Swing");
    runtime.StepFrames(3, 0.1f);
    EXPECT_TRUE(animator->GetTrigger("Swing"));
    EXPECT_NEAR(animator->CurrentStateTime(), 0.3f, 1e-4f);
    runtime.StepFrames(10, 0.1f);  // back to Idle, then the waiting trigger swings again
    EXPECT_EQ(animator->CurrentStateName(), "Swing");
    EXPECT_FALSE(animator->GetTrigger("Swing"));
}

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
    struct Case {
        bool run;
        float speed;
        const char* state;
    };
    const Case cases[] = {{false, 1, "Idle"}, {true, 0.5f, "Idle"}, {true, 0.6f, "Run"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run " << c.run << ", speed " << c.speed);
        animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
        animator->SetBool("Run", c.run);
        animator->SetFloat("Speed", c.speed);
        runtime.Step(0.1f);
        EXPECT_EQ(animator->CurrentStateName(), c.state);
        EXPECT_EQ(animator->GetBool("Run"), c.run);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), c.speed);
    }
}

TEST_F(AnimatorTest, ACrossFadeBlendsThePosesOverItsDuration) {
    controller.Transitions[2].Duration = 0.4f;
    animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
    animator->SetBool("Run", true);
    animator->SetFloat("Speed", 1);
    runtime.Step(0.1f);  // the fade starts: Idle at x 0, Run at x -5
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(ArmX(), 0, 1e-4f);
    runtime.StepFrames(2, 0.1f);
    EXPECT_NEAR(ArmX(), -2.5f, 1e-4f);
    runtime.StepFrames(2, 0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(ArmX(), -5, 1e-4f);
}

TEST_F(AnimatorTest, AnUnknownParameterIsReportedOnceAndChangesNothing) {
    engine::LogCapture log;
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    animator->SetBool("Swing", true);  // a trigger, not a bool
    runtime.Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetTrigger("Swing"));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("Gatherer: the animator has no trigger parameter \"Jump\""));
}

TEST_F(AnimatorTest, APathThatNamesNoObjectIsAnErrorNamingTheClip) {
    swing.Curves[0].Path = "Arm/Pickaxe";
    try {
        animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
        ADD_FAILURE() << "bound";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "Arm: $.fields.Curves[0].Path: no object \"Arm/Pickaxe\" under \"Gatherer\"");
    }
    animator->SetTrigger("Swing");  // unbound: a warning, no state
    runtime.Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(AnimatorTest, AControllerBuiltInCodeIsCheckedWhenBound) {
    controller.SetName("tool");
    controller.Transitions[2].To = "Sprint";
    try {
        animator->SetController(engine::Ref<engine::AnimatorController>(&controller));
        ADD_FAILURE() << "bound";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "tool: $.fields.Transitions[2].To: no state is named \"Sprint\"");
    }
    runtime.Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "");
}

// Records the hit shapes entering its object's trigger volume.
class EnterRecorder : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(EnterRecorder)
    int Enters = 0;

private:
    void OnTriggerEnter(engine::HitShape&) override { ++Enters; }
};

TEST_F(AnimatorTest, AClipMovesTheHitShapesOnTheObjectsItMoves) {
    auto& toolBody = arm->Owner().AddComponent<engine::RigidBody>();
    toolBody.SetKinematic(true);
    auto& tool = arm->Owner().AddComponent<engine::BoxHitShape>();
    tool.SetTrigger(true);
    auto& spot = engine::CreateObject("Spot");
    spot.GetTransform().SetPosition({8.5f, 0, 0});
    spot.AddComponent<engine::BoxHitShape>();
    auto& recorder = spot.AddComponent<EnterRecorder>();

    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(recorder.Enters, 0);
    animator->SetTrigger("Swing");
    // The clip starts at x 0 in the frame that takes the trigger and reaches x 8 (the boxes
    // overlapping) eight frames later; the next frame's physics steps place the tool there and
    // report the contact.
    runtime.StepFrames(9, 0.1f);
    EXPECT_EQ(recorder.Enters, 0);
    runtime.Step(0.1f);
    EXPECT_EQ(recorder.Enters, 1);
}

}  // namespace
