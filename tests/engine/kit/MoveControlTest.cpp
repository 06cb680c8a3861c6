/*
 * Runs a capsule character through a physics scene and checks where the move control takes it. The
 * fixture lays a floor and builds a character whose stick component passes a direction to the
 * control in every frame. A test sets speeds and direction, steps the runtime and reads back
 * position, heading and speed. Walls, slopes and ground detection are checked through these
 * results, with tolerances for the small gap kept to surfaces.
 */
#include "engine/kit/MoveControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/kit/GroundCheck.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::kit::GroundCheck;
using engine::kit::MoveControl;

/// Pushes the move control with a fixed direction every frame, as a player component does.
class Stick : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Stick)
    Vector2 Direction;

protected:
    // Moves even with a zero direction, so clearing the direction lets the control slow down
    // instead of leaving it uncalled.
    void OnFrame() override { GetComponent<MoveControl>()->Move(Direction); }
};

class MoveControlTest : public ::testing::Test {
protected:
    // The floor is 1 thick and centred at -0.5, which puts its top face at y = 0, where the
    // characters' feet stand.
    MoveControlTest() { Box("floor", {0, -0.5f, 0}, {400, 1, 400}); }

    engine::SceneObject& Box(const char* name, Vector3 position, Vector3 size, Vector3 euler = {}) {
        auto& box = engine::CreateObject(name);
        box.GetTransform().SetPosition(position);
        box.GetTransform().SetEulerAngles(euler);
        box.AddComponent<engine::BoxHitShape>().SetSize(size);
        return box;
    }

    /// A capsule 2 high with radius 0.5 whose feet stand at `feet`.
    MoveControl& Character(Vector3 feet) {
        auto& object = engine::CreateObject("player");
        // The transform is the capsule's centre: half the height, 1, plus a gap of 0.02 so that it
        // does not start in contact with the ground. Standing on the floor therefore reads as y =
        // 1.02.
        object.GetTransform().SetPosition(feet + Vector3(0, 1.02f, 0));
        auto& capsule = object.AddComponent<engine::CapsuleHitShape>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        object.AddComponent<engine::RigidBody>().SetKinematic(true);
        object.AddComponent<GroundCheck>();
        auto& control = object.AddComponent<MoveControl>();
        // Kept so that a test can change the direction between frames; it points to the most
        // recently created character.
        stick = &object.AddComponent<Stick>();
        return control;
    }

    engine::Runtime runtime;
    Stick* stick = nullptr;
};

struct WallCase {
    float speed;
    Vector2 direction;
};

class MoveControlWallTest : public MoveControlTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(MoveControlWallTest, StopsAtAThinWallAndSlidesAlongIt) {
    const WallCase c = GetParam();
    Box("wall", {3, 2, 0}, {0.2f, 4, 400});  // its near face at x = 2.9
    MoveControl& control = Character({0, 0, 0});
    control.MoveSpeed = c.speed;
    control.Acceleration = 0;
    stick->Direction = c.direction;
    // Long enough to reach the wall, short enough to stay on it.
    runtime.StepFrames(c.direction.y != 0 ? 3 : 30, 0.1f);

    const Vector3 p = control.GetTransform().Position();
    // The centre must stop one radius before the near face: 2.9 - 0.5 = 2.4. The lower bound of
    // 2.3 shows that it did reach the wall.
    EXPECT_LE(p.x, 2.9f - 0.5f + 1e-3f) << "speed " << c.speed;
    EXPECT_GT(p.x, 2.3f) << "speed " << c.speed;
    EXPECT_NEAR(p.y, 1.02f, 0.03f) << "speed " << c.speed;
    if (c.direction.y != 0) {
        EXPECT_GT(p.z, 2.0f) << "slides along the wall at speed " << c.speed;
    } else {
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        // The speed is that of the real motion and not the requested one, so a blocked character
        // reads 0.
        EXPECT_NEAR(control.CurrentSpeed(), 0.0f, 1e-3f) << "pushing into the wall does not move it";
    }
}

// At speed 600 a 0.1 s frame covers 60 units, 300 times the wall's thickness, so a check of the
// end position alone would miss the wall.
INSTANTIATE_TEST_SUITE_P(Speeds, MoveControlWallTest,
                         ::testing::Values(WallCase{3, {1, 0}}, WallCase{60, {1, 0}}, WallCase{600, {1, 0}},
                                           WallCase{60, {1, 1}}, WallCase{150, {0.7f, 0.7f}},
                                           WallCase{60, {1, 0.2f}}));  // 11 degrees off head-on still slides

TEST_F(MoveControlTest, AcceleratesTurnsTowardTheMotionAndReadsBackItsSpeed) {
    MoveControl& control = Character({0, 0, 0});
    control.MoveSpeed = 4;
    control.Acceleration = 20;     // 2 units per second gained in a 0.1 s frame
    control.TurnSpeed = 450;       // 45 degrees a frame
    stick->Direction = {0.3f, 0};  // only the direction counts
    runtime.Step(0.1f);
    EXPECT_NEAR(control.CurrentSpeed(), 2.0f, 1e-3f);
    // The heading starts along +Z and the motion is along +X, a turn of 90 degrees, so it takes
    // two frames of 45.
    EXPECT_NEAR(control.GetTransform().EulerAngles().y, 45.0f, 1e-2f);
    runtime.Step(0.1f);
    EXPECT_NEAR(control.CurrentSpeed(), 4.0f, 1e-3f);
    tests::ExpectNear(control.GetTransform().Forward(), {1, 0, 0}, 1e-4f);
    runtime.Step(0.1f);
    // The speed is raised before the move: the three frames run at 2, 4 and 4 units per second,
    // which gives 0.2, 0.4 and 0.4 in 0.1 s each.
    EXPECT_NEAR(control.GetTransform().Position().x, 0.2f + 0.4f + 0.4f, 1e-3f);

    stick->Direction = {};
    runtime.Step(0.1f);
    EXPECT_NEAR(control.CurrentSpeed(), 2.0f, 1e-3f);
    // The first of these frames brings the speed from 2 to 0, and the second shows that slowing
    // down stops there and does not reverse.
    runtime.StepFrames(2, 0.1f);
    EXPECT_NEAR(control.CurrentSpeed(), 0.0f, 1e-5f);
    tests::ExpectNear(control.GetTransform().Forward(), {1, 0, 0}, 1e-4f);  // stopping keeps the heading
}

struct SlopeCase {
    float degrees;
    bool walkable;
};

class MoveControlSlopeTest : public MoveControlTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MoveControlSlopeTest, StandsOnWalkableSlopesAndWalksUpThem) {
    const SlopeCase c = GetParam();
    // A ramp tilted about Z whose top face passes through (0, 3, 0).
    const float rad = c.degrees * engine::math::Deg2Rad;
    const Vector3 normal = engine::Quaternion::Euler({0, 0, c.degrees}) * Vector3::Up();
    // The box is 1 thick, so its centre goes half a unit below (0, 3, 0) along the normal, which
    // puts the top face through that point.
    Box("ramp", Vector3(0, 3, 0) - normal * 0.5f, {30, 1, 30}, {0, 0, c.degrees});
    // A positive tilt leans the normal toward -X, so uphill is +X. At 20 degrees the normal is
    // about (-0.34, 0.94, 0). On level ground either direction would do.
    const float uphill = normal.x < 0 ? 1.0f : -1.0f;
    MoveControl& control = Character({0, 4, 0});  // dropped onto it
    runtime.StepFrames(20, 0.05f);
    const GroundCheck& check = *control.GetComponent<GroundCheck>();
    if (!c.walkable) {
        // Too steep to stand on: it slides down to the floor at the ramp's foot.
        EXPECT_LT(control.GetTransform().Position().y, 2.0f);
        // The slide must also end near the ramp and not carry the character far away across the
        // floor.
        EXPECT_GT(control.GetTransform().Position().x * uphill, -10.0f);
        return;
    }
    EXPECT_TRUE(check.IsGrounded()) << c.degrees << " degrees";
    EXPECT_TRUE(control.IsGrounded()) << c.degrees << " degrees";
    const Vector3 rest = control.GetTransform().Position();
    runtime.StepFrames(20, 0.05f);
    // A second run of 20 frames without input must leave the resting position as it was.
    tests::ExpectNear(control.GetTransform().Position(), rest, 1e-3f);  // does not slide down

    control.MoveSpeed = 2;
    stick->Direction = {uphill, 0};
    runtime.StepFrames(10, 0.05f);
    const Vector3 up = control.GetTransform().Position();
    // Ten frames at speed 2 cover about 1 unit. The bound asks for only 80 percent of the rise
    // over 0.4 units, about 0.12 at 20 degrees, which leaves room for the start and the ground
    // gap.
    EXPECT_GT(up.y, rest.y + 0.4f * std::tan(rad) * 0.8f - 1e-3f) << c.degrees << " degrees";
    EXPECT_GT(up.x * uphill, 0.5f) << c.degrees << " degrees";
    EXPECT_TRUE(check.IsGrounded()) << c.degrees << " degrees, walking up";

    stick->Direction = {-uphill, 0};
    // Twice as many frames as the climb, so the character ends below its resting point, by at
    // least 0.2 on a tilted ramp. It must stay grounded and not step off into the air.
    runtime.StepFrames(20, 0.05f);
    EXPECT_TRUE(check.IsGrounded()) << c.degrees << " degrees, walking down";
    EXPECT_TRUE(control.IsGrounded()) << c.degrees << " degrees, walking down";
    EXPECT_LT(control.GetTransform().Position().y, rest.y + 1e-3f - (c.degrees > 0 ? 0.2f : 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Angles, MoveControlSlopeTest,
                         ::testing::Values(SlopeCase{0, true}, SlopeCase{20, true}, SlopeCase{35, true},
                                           SlopeCase{60, false}));

TEST_F(MoveControlTest, WithoutACapsuleTheMoveFaultsWithAMissingReference) {
    auto& object = engine::CreateObject("no capsule");
    auto& control = object.AddComponent<MoveControl>();
    // A frame passes without error, because the capsule is needed only when Move or IsGrounded is
    // called.
    runtime.Step(0.1f);
    EXPECT_THROW(control.Move({1, 0}), engine::MissingReferenceError);
    EXPECT_THROW((void)object.AddComponent<GroundCheck>().IsGrounded(), engine::MissingReferenceError);
}

}  // namespace
