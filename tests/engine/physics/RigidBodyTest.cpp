#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Physics.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

class RigidBodyTest : public ::testing::Test {
protected:
    RigidBodyTest() {
        auto& floor = engine::CreateObject("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxHitShape>().SetSize({20, 1, 20});
    }

    engine::RigidBody& Body(Vector3 position, bool kinematic) {
        auto& object = engine::CreateObject("body");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxHitShape>();
        auto& body = object.AddComponent<engine::RigidBody>();
        body.SetKinematic(kinematic);
        return body;
    }

    void Seconds(double s) { runtime.StepFrames(static_cast<int>(std::lround(s / 0.02)), 0.02f); }

    engine::Runtime runtime;
};

TEST_F(RigidBodyTest, SwitchesFromKinematicToDynamicAndBack) {
    engine::RigidBody& body = Body({0, 5, 0}, true);
    engine::Transform& t = body.GetTransform();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(t.Position().y, 5.0f);

    body.SetKinematic(false);
    Seconds(0.5);
    EXPECT_LT(t.Position().y, 4.0f);  // free fall: about 1.2 down
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetKinematic(true);
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    const float stoppedAt = t.Position().y;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(t.Position().y, stoppedAt);

    // A kinematic body follows its transform: falling again starts from the new place.
    t.SetPosition({3, 6, 0});
    Seconds(0.1);
    EXPECT_EQ(t.Position(), Vector3(3, 6, 0));
    body.SetKinematic(false);
    Seconds(0.3);
    EXPECT_NEAR(t.Position().x, 3.0f, 1e-4f);
    EXPECT_LT(t.Position().y, 5.7f);
    EXPECT_GT(t.Position().y, 5.0f);
}

struct SleepCase {
    float threshold;
    bool kinematicRoundTrip;
    bool sleeps;
};

class RigidBodySleepTest : public RigidBodyTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(RigidBodySleepTest, RestingBodySleepsUnlessTheThresholdIsNegative) {
    const SleepCase c = GetParam();
    engine::RigidBody& body = Body({0, 0.6f, 0}, c.kinematicRoundTrip);
    body.SetSleepThreshold(c.threshold);
    if (c.kinematicRoundTrip) {
        runtime.Step(0.02f);
        body.SetKinematic(false);
    }
    Seconds(5);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);  // resting on the floor
    EXPECT_EQ(body.IsSleeping(), c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RigidBodySleepTest,
                         ::testing::Values(SleepCase{0.005f, false, true}, SleepCase{-1.0f, false, false},
                                           SleepCase{-1.0f, true, false}, SleepCase{0.005f, true, true}));

TEST_F(RigidBodyTest, ImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        bool kinematic;
        float expectedVy;
    };
    const Case cases[] = {{1, false, 5}, {2, false, 2.5f}, {0.5f, false, 10}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        engine::RigidBody& body = Body({0, 10, 0}, c.kinematic);
        body.SetMass(c.mass);
        body.SetUseGravity(false);
        runtime.Step(0.02f);
        body.AddImpulse({0, 5, 0});
        EXPECT_NEAR(body.Velocity().y, c.expectedVy, 1e-4f);
        const float y = body.GetTransform().Position().y;
        Seconds(1);
        EXPECT_NEAR(body.GetTransform().Position().y - y, c.expectedVy, 0.05f);
        engine::Destroy(body.Owner());
        runtime.Step(0.02f);
    }
}

// A setter called on a body already in the world tells it; the change reaches the next step.
TEST_F(RigidBodyTest, ASettingChangedInFlightReachesTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(engine::RigidBody&)> change;
        float expectedVy;  // after a step, an upward impulse of 5 and one more step
    };
    const Case cases[] = {
        {"mass doubled", [](engine::RigidBody& b) { b.SetMass(2); }, 2.5f},
        {"gravity switched on", [](engine::RigidBody& b) { b.SetUseGravity(true); }, 5 - 2 * 9.81f * 0.02f},
        {"drag raised", [](engine::RigidBody& b) { b.SetDrag(10); }, 5 / (1 + 0.02f * 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RigidBody& body = Body({0, 10, 0}, false);
        body.SetUseGravity(false);
        runtime.Step(0.02f);
        c.change(body);
        runtime.Step(0.02f);
        body.AddImpulse({0, 5, 0});
        runtime.Step(0.02f);
        EXPECT_NEAR(body.Velocity().y, c.expectedVy, 0.02f);
        engine::Destroy(body.Owner());
        runtime.Step(0.02f);
    }
}

TEST_F(RigidBodyTest, VelocitiesSetDirectlyMoveTheBody) {
    engine::RigidBody& body = Body({0, 10, 0}, false);
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.SetVelocity({0, 0, 20});
    body.SetAngularVelocity({0, 1, 0});
    Seconds(0.5);
    EXPECT_NEAR(body.GetTransform().Position().z, 10.0f, 0.01f);
    EXPECT_NEAR(engine::Quaternion::Angle(body.GetTransform().Rotation(), engine::Quaternion::Identity()),
                0.5f * engine::math::Rad2Deg, 0.2f);
}

}  // namespace

namespace {

TEST_F(RigidBodyTest, ADeactivatedBodyComesBackWhereItIsPlacedAndCollidesAgain) {
    engine::RigidBody& body = Body({0, 3, 0}, false);
    engine::SceneObject& object = body.Owner();
    Seconds(1.5);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);  // resting on the floor
    object.SetActive(false);
    body.GetTransform().SetPosition({2, 4, 0});
    Seconds(0.5);
    tests::ExpectNear(body.GetTransform().Position(), {2, 4, 0});  // out of the world: unmoved
    object.SetActive(true);
    EXPECT_EQ(engine::Physics::Raycast({{2, 10, 0}, {0, -1, 0}})->Shape.Raw(),
              object.GetComponent<engine::BoxHitShape>().Raw());
    Seconds(1.5);
    EXPECT_NEAR(body.GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);  // fell and landed again
}

// A kinematic body that stood still long enough to fall asleep in the simulation wakes when its
// transform moves it, and wakes the body resting on it, which is carried up.
TEST_F(RigidBodyTest, AKinematicBodyStillForSecondsStillMovesWhatItTouches) {
    engine::RigidBody& lift = Body({0, 2, 0}, true);
    lift.GetComponent<engine::BoxHitShape>()->SetSize({4, 1, 4});
    engine::RigidBody& rider = Body({0, 3.5f, 0}, false);
    Seconds(4);
    EXPECT_NEAR(rider.GetTransform().Position().y, 3.0f, 0.05f);  // resting on the lift, both asleep
    for (int i = 1; i <= 50; ++i) {
        lift.GetTransform().SetPosition({0, 2 + 0.02f * static_cast<float>(i), 0});
        Seconds(0.02);
    }
    EXPECT_NEAR(rider.GetTransform().Position().y, 4.0f, 0.1f);  // carried up with the lift
}

// However long a kinematic body stood still (awake but unmoved, or asleep in the simulation), the
// engine's next move or switch reaches it at once: a move carries and wakes what rests on it and
// gives the body the move's velocity for that step only; a switch to dynamic falls from the next step.
TEST_F(RigidBodyTest, AStillKinematicBodyAnswersTheNextMoveOrSwitchAtOnce) {
    struct Case {
        double stillFor;  // seconds the lift stands before the move or switch
        bool turnDynamic;
    };
    const Case cases[] = {{0.1, false}, {1.0, false}, {3.0, false}, {0.1, true}, {1.0, true}, {3.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "still for " << c.stillFor << " s, " << (c.turnDynamic ? "switched" : "moved"));
        engine::RigidBody& lift = Body({0, 2, 0}, true);
        lift.GetComponent<engine::BoxHitShape>()->SetSize({4, 1, 4});
        engine::RigidBody& rider = Body({0, 3, 0}, false);  // resting on the lift from the start
        Seconds(c.stillFor);
        EXPECT_EQ(lift.Velocity(), Vector3::Zero());
        if (c.turnDynamic) {
            lift.SetKinematic(false);
            runtime.Step(0.02f);
            EXPECT_NEAR(lift.Velocity().y, -9.81f * 0.02f, 1e-4f);  // falling from the first step
            EXPECT_LT(lift.GetTransform().Position().y, 2.0f);
        } else {
            lift.GetTransform().SetPosition({0, 2.02f, 0});
            runtime.Step(0.02f);
            EXPECT_NEAR(lift.Velocity().y, 1.0f, 1e-3f);  // the move over the step
            EXPECT_FALSE(rider.IsSleeping());
            runtime.Step(0.02f);
            EXPECT_EQ(lift.Velocity(), Vector3::Zero());  // standing again
            for (int i = 2; i <= 25; ++i) {
                lift.GetTransform().SetPosition({0, 2 + 0.02f * static_cast<float>(i), 0});
                runtime.Step(0.02f);
            }
            EXPECT_NEAR(rider.GetTransform().Position().y, 3.5f, 0.05f);  // carried up with the lift
        }
        engine::Destroy(lift.Owner());
        engine::Destroy(rider.Owner());
        runtime.Step(0.02f);
    }
}

}  // namespace
