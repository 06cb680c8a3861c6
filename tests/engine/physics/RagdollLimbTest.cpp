#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

// A torso with an upper arm (cone-twist shoulder) and a forearm (hinge elbow), each limb a child
// of the one it hangs from, as a character's bones are.
class RagdollLimbTest : public ::testing::Test {
protected:
    RagdollLimbTest() {
        auto& floor = engine::CreateObject("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxHitShape>().SetSize({20, 1, 20});

        torso = &Limb("torso", nullptr, {0, 3, 0}, {0.6f, 1, 0.4f});
        arm = &Limb("arm", torso, {0.8f, 3.3f, 0}, {0.8f, 0.2f, 0.2f});
        forearm = &Limb("forearm", arm, {1.6f, 3.3f, 0}, {0.8f, 0.2f, 0.2f});
        auto& shoulder = arm->Owner().AddComponent<engine::ConeTwistJoint>();
        shoulder.SetAnchor({-0.45f, 0, 0});
        shoulder.SetConnectedBody(torso);
        auto& elbow = forearm->Owner().AddComponent<engine::HingeJoint>();
        elbow.SetAxis({0, 0, 1});
        elbow.SetAnchor({-0.45f, 0, 0});
        elbow.SetConnectedBody(arm);
    }

    engine::RigidBody& Limb(const char* name, engine::RigidBody* parent, Vector3 position, Vector3 size) {
        auto& object = engine::CreateObject(name);
        if (parent)
            object.GetTransform().SetParent(&parent->GetTransform());
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxHitShape>().SetSize(size);
        auto& body = object.AddComponent<engine::RigidBody>();
        body.SetKinematic(true);
        return body;
    }

    void SetRagdoll(bool on) {
        for (engine::RigidBody* b : {torso, arm, forearm})
            b->SetKinematic(!on);
    }

    /// How far apart the two sides of a joint's pivot are, in world units.
    static float JointGap(const engine::Joint& joint) {
        const Vector3 own = joint.GetTransform().TransformPoint(joint.Anchor());
        const Vector3 other = joint.ConnectedBody()->GetTransform().TransformPoint(joint.ConnectedAnchor());
        return (own - other).Length();
    }

    engine::Runtime runtime;
    engine::RigidBody* torso = nullptr;
    engine::RigidBody* arm = nullptr;
    engine::RigidBody* forearm = nullptr;
};

TEST_F(RagdollLimbTest, KinematicLimbsFollowTheirTransformsAndDynamicOnesFallJoined) {
    runtime.StepFrames(25, 0.02f);
    tests::ExpectNear(forearm->GetTransform().Position(), {1.6f, 3.3f, 0});  // held, no gravity

    // Animated: moving the torso carries the limbs along with it.
    torso->GetTransform().SetPosition({0, 3.5f, 0});
    runtime.StepFrames(5, 0.02f);
    tests::ExpectNear(forearm->GetTransform().Position(), {1.6f, 3.8f, 0});

    SetRagdoll(true);
    torso->AddImpulse({0, 0, 2});
    runtime.StepFrames(100, 0.02f);  // 2 s: down on the floor
    EXPECT_LT(torso->GetTransform().Position().y, 1.0f);
    EXPECT_LT(forearm->GetTransform().Position().y, 1.0f);
    EXPECT_GT(forearm->GetTransform().Position().y, 0.0f) << "on the floor, not through it";
    EXPECT_LT(JointGap(*arm->GetComponent<engine::ConeTwistJoint>()), 0.05f);
    EXPECT_LT(JointGap(*forearm->GetComponent<engine::HingeJoint>()), 0.05f);

    // Back to animation: the limbs stop where they are.
    SetRagdoll(false);
    const Vector3 at = forearm->GetTransform().Position();
    runtime.StepFrames(25, 0.02f);
    tests::ExpectNear(forearm->GetTransform().Position(), at, 1e-4f);
    EXPECT_EQ(forearm->Velocity(), Vector3::Zero());
}

}  // namespace
