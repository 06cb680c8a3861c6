/*
 * Checks a component that keeps a UI element on the screen point of a world transform plus an
 * offset. The fixture makes the camera and the target, then each test pins an element, moves
 * things and steps a frame. Most expected positions come from the camera's own projection, and
 * comparisons with the screen centre check the direction.
 */
#include "MyAssets/UISystem/UIConstraint.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/UIStage.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

class UIConstraintTest : public ::testing::Test {
protected:
    // The camera must exist and carry its tag before Pin adds the component, which looks it up at
    // creation.
    UIConstraintTest() {
        engine::SceneObject& object = engine::CreateObject("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<engine::Camera>();
        target = &engine::CreateObject("Target").GetTransform();
    }

    UIConstraint& Pin(engine::Vector2 offset = {}) {
        auto& pin = stage.Element("Label", {0, 0}, {50, 20}).AddComponent<UIConstraint>();
        pin.Target = target;
        pin.Offset = offset;
        return pin;
    }

    engine::testing::UIStage stage;
    engine::Camera* camera = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(UIConstraintTest, TheElementSitsOnTheScreenPointOfTheTargetPlusOffset) {
    camera->GetTransform().SetPosition({0, 0, -10});
    // The offset is in world units and is added before projection: a target at {1, -1, 5} with
    // offset {0, 2} is projected from {1, 1, 5}.
    UIConstraint& pin = Pin({0, 2});
    stage.runtime.Step(0.02f);
    tests::ExpectNear(pin.GetTransform().Position(), camera->WorldToScreenPoint({0, 2, 0}), 1e-3f);
    EXPECT_GT(pin.GetTransform().Position().y, 960) << "above the screen centre";

    target->SetPosition({1, -1, 5});  // read afresh every frame
    stage.runtime.Step(0.02f);
    tests::ExpectNear(pin.GetTransform().Position(), camera->WorldToScreenPoint({1, 1, 5}), 1e-3f);
}

TEST_F(UIConstraintTest, ATargetBehindTheCameraIsFollowedMirrored) {
    UIConstraint& pin = Pin();
    // The camera is still at the origin, so the depth is negative and the perspective division
    // flips both axes: a point to the upper right lands at the lower left.
    target->SetPosition({1, 1, -5});
    stage.runtime.Step(0.02f);
    const Vector3 placed = pin.GetTransform().Position();
    EXPECT_LT(placed.z, 0);
    EXPECT_LT(placed.x, 540) << "mirrored";
    EXPECT_LT(placed.y, 960);
}

TEST_F(UIConstraintTest, WithoutATargetNothingMovesAndTheCameraIsTheOneFoundAtCreation) {
    UIConstraint& pin = Pin();
    pin.Target = {};
    stage.runtime.Step(0.02f);
    tests::ExpectNear(pin.GetTransform().Position(), {0, 0, 0});

    pin.Target = target;
    // With the tag moved to a camera at x = 3, a lookup repeated each frame would place the
    // element elsewhere.
    camera->Owner().SetTag("Untagged");
    engine::SceneObject& other = engine::CreateObject("Other Camera");
    other.SetTag("MainCamera");
    other.AddComponent<engine::Camera>().GetTransform().SetPosition({3, 0, -10});
    stage.runtime.Step(0.02f);
    tests::ExpectNear(pin.GetTransform().Position(), camera->WorldToScreenPoint({0, 0, 0}), 1e-3f);

    engine::LogCapture log;
    engine::Destroy(camera->Owner());
    stage.runtime.StepFrames(2, 0.02f);
    EXPECT_FALSE(log.Errors().empty()) << "the camera found at creation is gone: the step faults, logged";
}

}  // namespace
