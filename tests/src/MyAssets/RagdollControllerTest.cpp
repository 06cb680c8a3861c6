#include "MyAssets/RagdollController.h"

#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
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
            if (std::string(name) == "hidden")
                limb.SetActive(false);
        }
        controller = &root.AddComponent<RagdollController>();
    }

    engine::Runtime runtime;
    RagdollController* controller = nullptr;
};

TEST_F(RagdollControllerTest, CollectsActiveLimbsAtStartAndSwitchesThemBothWays) {
    controller->SetRagdoll(true);  // before the start step: nothing to switch
    EXPECT_TRUE(controller->_rigidbodies.empty());
    runtime.Step(0.02f);
    ASSERT_EQ(controller->_colliders.size(), 2u);
    ASSERT_EQ(controller->_rigidbodies.size(), 2u);
    EXPECT_EQ(controller->_rigidbodies[0]->Owner().Name(), "torso");

    controller->SetRagdoll(true);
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
    EXPECT_NO_THROW(controller.SetRagdoll(true));
    EXPECT_NO_THROW(controller.SetForce({0, 5, 0}));
}

}  // namespace
