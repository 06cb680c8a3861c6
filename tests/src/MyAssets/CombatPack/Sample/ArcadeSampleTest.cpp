// The arcade sample's combat corner and ragdoll played headless: the turret's bullets bring the
// target's gauge and bar to zero from a pool of one volley, and the ragdoll button's target hands
// the player's limbs to physics.
#include <gtest/gtest.h>

#include "MyAssets/CombatPack/Ammo/Ammo.h"
#include "MyAssets/CombatPack/Sample/RagdollSwitch.h"
#include "MyAssets/CombatPack/Sample/ShootingTarget.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/kit/PooledObjectManager.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace {

constexpr float Frame = 1.0f / 60;

class ArcadeSampleTest : public ::testing::Test {
protected:
    ArcadeSampleTest() {
        runtime.LoadScene(engine::SceneFile::Load(SCREW_ASSETS_DIR "/scenes/arcade-sample.json"));
        runtime.Step(Frame);
    }

    engine::SceneObject& Find(const char* name) { return *runtime.ActiveScene().FindObject(name); }

    engine::Runtime runtime;
};

TEST_F(ArcadeSampleTest, TheTargetGoesDownToBulletsOfOneVolleyAndItsBarEmpties) {
    const ShootingTarget& target = *Find("Target").GetComponent<ShootingTarget>();
    const Ammo& bullet = *Find("Bullet").GetComponent<Ammo>();
    engine::kit::PooledObjectManager& pool = engine::kit::PooledObjectManager::Current();
    ASSERT_NE(target.Health(), nullptr);
    EXPECT_EQ(target.Health()->Current.Value(), 10);
    runtime.StepFrames(8 * 60, Frame);
    EXPECT_EQ(target.Health()->Current.Value(), 0) << "never below zero";
    EXPECT_EQ(pool.InstanceCount(bullet), 5) << "every later volley reused the first one's bullets";
    for (const auto& slider : engine::FindAll<engine::Slider>())
        EXPECT_FLOAT_EQ(slider->Value(), 0) << slider->Owner().Name();
    // Hits come farther apart than a punch lasts, so each punch ends where it started.
    const engine::Vector3 scale =
        Find("Canvas").GetComponentInChildren<engine::TextLabel>()->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 1, 1e-5f);
    EXPECT_NEAR(scale.y, 1, 1e-5f);
}

TEST_F(ArcadeSampleTest, ThePlayerStandsIdleAndTheRagdollSwitchDropsItsLimbs) {
    const engine::Animator& animator = *Find("Player").GetComponent<engine::Animator>();
    runtime.StepFrames(10, Frame);
    EXPECT_TRUE(animator.GetBool("IsGround"));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    const auto bodies = Find("Model").GetComponentsInChildren<engine::RigidBody>();
    ASSERT_EQ(bodies.size(), 6u);  // torso, head, two arms, two legs
    for (const auto& body : bodies)
        EXPECT_TRUE(body->IsKinematic());
    engine::FindFirst<RagdollSwitch>()->Fall();
    for (const auto& body : bodies)
        EXPECT_FALSE(body->IsKinematic()) << body->Owner().Name();
}

}  // namespace
