/*
 * Hangs a board on a hinge and checks both the anchor arithmetic and the resulting motion. The
 * first case looks only at how the connected anchor is derived from the anchor and the connected
 * body's transform; the others let the runtime step and watch the board swing. A fixture supplies
 * a kinematic pin and a kinematic board, and a case that wants motion switches the board to
 * dynamic.
 */
#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

using tests::ExpectNear;

// The pin is at x = 1 and the board, 3 wide, is centred on the origin, so the pin lies inside the
// board, halfway between its centre and x = 2.
class HingeJointTest : public ::testing::Test {
protected:
    HingeJointTest() {
        auto& pinObject = engine::CreateObject("pin");
        pinObject.GetTransform().SetPosition({1, 0, 0});
        pinShape = &pinObject.AddComponent<engine::SphereHitShape>();
        pinShape->SetRadius(0.1f);
        pin = &pinObject.AddComponent<engine::RigidBody>();
        pin->SetKinematic(true);

        auto& boardObject = engine::CreateObject("board");
        boardShape = &boardObject.AddComponent<engine::BoxHitShape>();
        boardShape->SetSize({3, 0.5f, 0.1f});
        board = &boardObject.AddComponent<engine::RigidBody>();
        board->SetKinematic(true);
        // A negative threshold keeps the board from falling asleep, so a slow moment of the swing
        // cannot freeze it.
        board->SetSleepThreshold(-1);
        runtime.Step(0.02f);
    }

    /// Hangs the board on the pin the way a level does: anchor = -connected anchor.
    engine::HingeJoint& Hang() {
        // Pin and board overlap; without this their contact would push against the hinge.
        boardShape->IgnoreCollision(*pinShape);
        board->SetKinematic(false);
        auto& joint = board->Owner().AddComponent<engine::HingeJoint>();
        joint.SetAxis({0, 0, 1});
        joint.SetConnectedBody(pin);
        // The order matters. Connecting with the anchor still at zero gives the board's origin in
        // the pin's space, (-1, 0, 0). Negated, it is the pin's centre in the board's space, (1,
        // 0, 0), and setting it recomputes the connected anchor to zero.
        joint.SetAnchor(-joint.ConnectedAnchor());
        return joint;
    }

    engine::Runtime runtime;
    engine::SphereHitShape* pinShape = nullptr;
    engine::BoxHitShape* boardShape = nullptr;
    engine::RigidBody* pin = nullptr;
    engine::RigidBody* board = nullptr;
};

TEST_F(HingeJointTest, ConnectedAnchorIsTheAnchorInTheConnectedBodysSpace) {
    struct Case {
        const char* name;
        Vector3 pinPosition;
        Vector3 pinEuler;
        Vector3 pinScale;
        bool autoConfigure;
        Vector3 expected;
    };
    // The board's origin is the point to express in the pin's space. With the pin turned 90
    // degrees about Z, the offset (-1, 0, 0) becomes (0, 1, 0); with the pin at x = 2 and scaled
    // by 2, the offset -2 is divided to -1. Without auto configuration the value that was set
    // stays.
    const Case cases[] = {
        {"plain", {1, 0, 0}, {}, {1, 1, 1}, true, {-1, 0, 0}},
        {"turned pin", {1, 0, 0}, {0, 0, 90}, {1, 1, 1}, true, {0, 1, 0}},
        {"scaled pin", {2, 0, 0}, {}, {2, 2, 2}, true, {-1, 0, 0}},
        {"not configured", {1, 0, 0}, {}, {1, 1, 1}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = pin->GetTransform();
        t.SetPosition(c.pinPosition);
        t.SetEulerAngles(c.pinEuler);
        t.SetLocalScale(c.pinScale);
        auto& joint = board->Owner().AddComponent<engine::HingeJoint>();
        EXPECT_EQ(joint.Anchor(), Vector3::Zero());
        joint.SetAutoConfigureConnectedAnchor(c.autoConfigure);
        // Written before the body is connected, so that whatever the check below reads was
        // computed by SetConnectedBody.
        joint.SetConnectedAnchor(Vector3::Zero());
        joint.SetConnectedBody(pin);
        ExpectNear(joint.ConnectedAnchor(), c.expected, 1e-4f);
        // Writing the anchor moves the connected anchor to the new anchor's point.
        joint.SetAnchor(-joint.ConnectedAnchor());
        if (c.autoConfigure) {
            // Both anchors must name the same world point, whatever the turn or scale of the pin.
            ExpectNear(pin->GetTransform().TransformPoint(joint.ConnectedAnchor()),
                       board->GetTransform().TransformPoint(joint.Anchor()), 1e-4f);
        } else {
            ExpectNear(joint.ConnectedAnchor(), Vector3::Zero(), 1e-4f);
        }
        // The board is shared by all cases, so the joint has to be gone before the next one adds
        // its own.
        engine::RemoveComponentNow(joint);
    }
}

TEST_F(HingeJointTest, BoardSwingsAboutThePinThenFallsWhenTheHingeGoes) {
    engine::HingeJoint& joint = Hang();
    ExpectNear(joint.Anchor(), {1, 0, 0}, 1e-4f);
    ExpectNear(joint.ConnectedAnchor(), {0, 0, 0}, 1e-4f);
    engine::Transform& t = board->GetTransform();
    const Vector3 pinAt = pin->GetTransform().Position();

    runtime.Step(0.02f);
    EXPECT_LT(Vector3::Distance(t.Position(), {0, 0, 0}), 0.01f);  // no jump at the start
    float lowest = 0;
    // Two seconds of swinging, enough for the board to pass its lowest point. The centre hangs 1
    // from a pin at height 0, so it can get down to about -1.
    for (int frame = 0; frame < 100; ++frame) {
        runtime.Step(0.02f);
        // Within the solver's drift at full swing speed.
        EXPECT_NEAR(Vector3::Distance(t.Position(), pinAt), 1.0f, 0.02f);
        EXPECT_LT(Vector3::Distance(t.TransformPoint(joint.Anchor()), pinAt), 0.02f);
        EXPECT_NEAR(t.Position().z, 0.0f, 1e-3f);  // turns about Z only
        lowest = std::min(lowest, t.Position().y);
    }
    EXPECT_LT(lowest, -0.9f);  // swung down below the pin

    engine::RemoveComponentNow(joint);
    const float y = t.Position().y;
    // Half a second of free fall from rest covers about 1.2 units under a gravity of 9.81; a board
    // still held could not drop so far.
    runtime.StepFrames(25, 0.02f);
    EXPECT_LT(t.Position().y, y - 1.0f);
}

TEST_F(HingeJointTest, HingeWithoutConnectedBodyHoldsTheBoardInTheWorld) {
    pin->GetTransform().SetPosition({10, 0, 0});  // out of the board's way
    board->SetKinematic(false);
    auto& joint = board->Owner().AddComponent<engine::HingeJoint>();
    joint.SetAxis({0, 0, 1});
    // The board's left end, at half its width of 3. With no connected body the connected anchor is
    // a world point, and it equals the anchor because the board sits unturned at the origin.
    joint.SetAnchor({-1.5f, 0, 0});
    ExpectNear(joint.ConnectedAnchor(), {-1.5f, 0, 0}, 1e-4f);
    runtime.StepFrames(50, 0.02f);
    ExpectNear(board->GetTransform().TransformPoint(joint.Anchor()), {-1.5f, 0, 0}, 0.02f);
    EXPECT_LT(board->GetTransform().Position().y, -0.5f);
}

}  // namespace
