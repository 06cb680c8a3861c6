#include "MyAssets/FollowTarget.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

class FollowTargetTest : public ::testing::Test {
protected:
    FollowTarget& Follower(Vector3 at) {
        auto& object = engine::CreateObject("follower");
        object.GetTransform().SetPosition(at);
        object.SetActive(false);  // the player is set before the creation step, as a scene does
        auto& f = object.AddComponent<FollowTarget>();
        f.player = &player.GetTransform();
        object.SetActive(true);
        return f;
    }

    engine::Runtime runtime;
    engine::SceneObject& player = engine::CreateObject("player");
};

TEST_F(FollowTargetTest, TheFollowPointCreepsUpToTwoUnitsAndTheFollowerGlidesAfterItFacingThePlayer) {
    FollowTarget& f = Follower({0, 0, 0});
    player.GetTransform().SetPosition({5, 0, 0});
    // The follow point starts where the player stood at creation (the origin) and moves at
    // 5 units a second until it is within 2 units of the player: x = 3 after 0.6 s.
    runtime.StepFrames(3, 0.1f);
    const float early = f.GetTransform().Position().x;
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(early, 1.5f);
    tests::ExpectNear(f.GetTransform().Forward(), {1, 0, 0}, 1e-4f);
    runtime.StepFrames(30, 0.1f);
    tests::ExpectNear(f.GetTransform().Position(), {3, 0, 0}, 2e-3f);  // resting 2 from the player
    tests::ExpectNear(f.GetTransform().Forward(), {1, 0, 0}, 1e-4f);

    player.GetTransform().SetPosition({3, 0, 4});  // 4 away: the point moves again
    runtime.StepFrames(30, 0.1f);
    tests::ExpectNear(f.GetTransform().Position(), {3, 0, 2}, 2e-3f);
    tests::ExpectNear(f.GetTransform().Forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(FollowTargetTest, APlayerStraightAboveGivesAYawOfMinusNinety) {
    FollowTarget& f = Follower({0, 0, 0});
    player.GetTransform().SetPosition({0, 3, 0});
    runtime.Step(0.1f);
    EXPECT_NEAR(f.GetTransform().EulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(FollowTargetTest, WithoutAPlayerTheStepsFaultWithTheMissingReferenceError) {
    auto& object = engine::CreateObject("lost");
    EXPECT_THROW(object.AddComponent<FollowTarget>(), engine::MissingReferenceError);
    EXPECT_NO_THROW(runtime.Step(0.1f));  // the frame step faults too, and is logged
    EXPECT_EQ(object.GetTransform().Position(), Vector3::Zero());
}

}  // namespace
