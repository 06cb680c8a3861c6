/*
 * Checks a controller that switches a model's limbs between animated and physical. In its start
 * step it collects the colliders and rigid bodies of the active limbs below it; SetRagdoll then
 * enables the shapes and makes the bodies non-kinematic, or reverses both, and SetForce pushes the
 * collected bodies. A call before the start step finds empty lists. The first tests build bare
 * limbs in code, and the last loads a jointed character from a scene file and lets it fall.
 */
#include "MyAssets/RagdollController.h"

#include <gtest/gtest.h>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

class RagdollControllerTest : public ::testing::Test {
protected:
    /// Two limbs under a root, animated (kinematic, shapes off), and one inactive limb.
    RagdollControllerTest() {
        auto& root = engine::CreateObject("model");
        for (const char* name : {"torso", "leg", "hidden"}) {
            auto& limb = engine::CreateObject(name);
            limb.GetTransform().SetParent(&root.GetTransform());
            limb.GetTransform().SetPosition({0, 5, 0});
            auto& shape = limb.AddComponent<engine::BoxHitShape>();
            shape.SetEnabled(false);
            limb.AddComponent<engine::RigidBody>().SetKinematic(true);
            // An inactive limb is not collected, which is why the test expects two entries from
            // three limbs.
            if (std::string(name) == "hidden")
                limb.SetActive(false);
        }
        controller = &root.AddComponent<RagdollController>();
    }

    engine::Runtime runtime;
    RagdollController* controller = nullptr;
};

TEST_F(RagdollControllerTest, CollectsActiveLimbsAtStartAndSwitchesThemBothWays) {
    // The lists are still empty here, so the call must pass without effect and must not fill them
    // itself.
    controller->SetRagdoll(true);  // before the start step: nothing to switch
    EXPECT_TRUE(controller->_rigidbodies.empty());
    runtime.Step(0.02f);
    ASSERT_EQ(controller->_colliders.size(), 2u);
    ASSERT_EQ(controller->_rigidbodies.size(), 2u);
    EXPECT_EQ(controller->_rigidbodies[0]->Owner().Name(), "torso");

    controller->SetRagdoll(true);
    // Comes after the switch, because an impulse does not move a kinematic body. Impulse 5 on mass
    // 1 gives the velocity 5 checked below.
    controller->SetForce({0, 5, 0});
    for (const auto& shape : controller->_colliders)
        EXPECT_TRUE(shape->Enabled());
    for (const auto& body : controller->_rigidbodies) {
        EXPECT_FALSE(body->IsKinematic());
        tests::ExpectNear(body->Velocity(), {0, 5, 0});  // mass 1: the same upward impulse each
    }

    controller->SetRagdoll(false);
    for (const auto& shape : controller->_colliders)
        EXPECT_FALSE(shape->Enabled());
    for (const auto& body : controller->_rigidbodies)
        EXPECT_TRUE(body->IsKinematic());
}

TEST(RagdollControllerEmptyTest, WithoutShapesOrBodiesNothingHappens) {
    engine::Runtime runtime;
    auto& controller = engine::CreateObject("empty").AddComponent<RagdollController>();
    runtime.Step(0.02f);
    // With nothing collected, both calls work on empty lists.
    EXPECT_NO_THROW(controller.SetRagdoll(true));
    EXPECT_NO_THROW(controller.SetForce({0, 5, 0}));
}

}  // namespace

namespace {

// A character from scene data: a movement capsule on the player, the ragdoll controller on its
// model, whose torso, thigh (cone-twist hip) and shin (hinge knee) start animated.
TEST(RagdollSceneTest, TheModelsLimbsFallJoinedAndTheMovementCapsuleStaysOn) {
    engine::RegisterEngineTypes();
    engine::Runtime runtime;
    // The fixtures macro must expand to a string literal, since it is joined to the path by
    // literal concatenation.
    runtime.SetBuildList({engine::SceneFile::Load(SCREW_FIXTURES_DIR "/scenes/ragdoll.json")});
    runtime.LoadScene(0);
    // These frames include the start step that fills the lists, and they show that the kinematic
    // limbs do not sag before the switch.
    runtime.StepFrames(10, 0.02f);
    engine::SceneObject& player = *runtime.ActiveScene().FindObject("Player");
    auto& controller = *engine::FindFirst<RagdollController>();
    // The player's movement capsule is a fourth shape in the scene; a count of three shows that it
    // is not among the collected ones.
    ASSERT_EQ(controller._colliders.size(), 3u);
    ASSERT_EQ(controller._rigidbodies.size(), 3u);
    engine::Transform& shin = controller._rigidbodies[2]->GetTransform();
    tests::ExpectNear(shin.Position(), {0.15f, 0.7f, 0}, 1e-4f);  // held where the model puts it

    controller.SetRagdoll(true);
    controller.SetForce({0, 0, 1});
    // 100 frames of 0.02 s give the limbs 2 s to fall and settle.
    runtime.StepFrames(100, 0.02f);
    EXPECT_LT(controller._rigidbodies[0]->GetTransform().Position().y, 1.2f) << "the torso fell";
    EXPECT_GT(shin.Position().y, 0.0f) << "on the floor, not through it";
    for (const auto& body : controller._rigidbodies) {
        auto joint = body->GetComponent<engine::Joint>();
        if (!joint)
            continue;
        // The two anchors are the same joint point seen from each body. In world space their
        // distance is how far the joint has pulled apart, and 0.05 is the slack allowed.
        const Vector3 own = joint->GetTransform().TransformPoint(joint->Anchor());
        const Vector3 other = joint->ConnectedBody()->GetTransform().TransformPoint(joint->ConnectedAnchor());
        EXPECT_LT((own - other).Length(), 0.05f) << body->Owner().Name() << " stays joined";
    }
    // The switch reached only the collected limbs: the player's own body stays kinematic and its
    // capsule stays enabled.
    EXPECT_TRUE(player.GetComponent<engine::CapsuleHitShape>()->Enabled());
    EXPECT_TRUE(player.GetComponent<engine::RigidBody>()->IsKinematic());
}

}  // namespace
