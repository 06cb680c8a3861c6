/*
 * Fires a weapon and follows its bullets through the pool. A shot takes a copy of the bullet
 * template, places it at the muzzle and launches it along world axes; when its lifetime ends it
 * goes inactive and the next shot can reuse it. The first tests build the weapon in code and also
 * leave references out, while the last one loads a scene and counts bullets over several volleys.
 */
#include "MyAssets/CombatPack/Weapon/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/kit/PooledObjectManager.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class WeaponTest : public ::testing::Test {
protected:
    WeaponTest() {
        engine::RegisterEngineTypes();  // copies of the template are made by type
        auto& bulletObject = engine::CreateObject("bullet");
        bulletObject.AddComponent<engine::SphereHitShape>().SetRadius(0.1f);
        auto& body = bulletObject.AddComponent<engine::RigidBody>();
        // Without gravity the bullet flies in a straight line at constant speed, which the
        // position check after 0.5 s relies on.
        body.SetUseGravity(false);
        bullet = &bulletObject.AddComponent<Ammo>();
        bullet->Lifetime = 1.0f;
        // The template stays inactive, so a search for active bullets finds the copies and not the
        // template itself.
        bulletObject.SetActive(false);

        muzzle = &engine::CreateObject("muzzle");
        muzzle->GetTransform().SetPosition({1, 2, 3});
        // The quarter turn makes the muzzle's forward differ from world Z. A launch in the
        // muzzle's own space would go sideways and fail the checks.
        muzzle->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
    }

    /// A weapon with its serialized fields set the way a scene file sets them.
    Weapon& MakeWeapon(bool withMuzzle, bool withBullet, Vector3 force) {
        // Each call makes a new weapon. A reference left out of the fields stays unset, which is
        // how the fault tests get their incomplete weapons.
        auto& w = engine::CreateObject("weapon").AddComponent<Weapon>();
        engine::FieldMap fields;
        if (withMuzzle)
            fields.emplace_back(
                "_muzzle", engine::FieldCodec<engine::Ref<engine::Transform>>::Save(&muzzle->GetTransform()));
        if (withBullet)
            fields.emplace_back("_bullet", engine::FieldCodec<engine::Ref<Ammo>>::Save(bullet));
        fields.emplace_back("_force", engine::FieldCodec<Vector3>::Save(force));
        engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
        w.VisitFields(loader);
        return w;
    }

    engine::Runtime runtime;
    Ammo* bullet = nullptr;
    engine::SceneObject* muzzle = nullptr;
};

TEST_F(WeaponTest, AShotPlacesABulletAtTheMuzzleAndLaunchesItAlongWorldAxesWithoutSpin) {
    Weapon& weapon = MakeWeapon(true, true, {0, 0, 20});
    runtime.Step(0.02f);
    weapon.Shot();
    auto& pool = engine::kit::PooledObjectManager::Current();
    ASSERT_EQ(pool.InstanceCount(*bullet), 1);
    engine::Ref<engine::RigidBody> body;
    // One shot has been fired and the template is inactive, so the one active object with an Ammo
    // is the new bullet.
    for (const auto& object : runtime.ActiveScene().Objects()) {
        if (object->ActiveSelf() && object->GetComponent<Ammo>())
            body = object->GetComponent<engine::RigidBody>();
    }
    ASSERT_TRUE(body);
    tests::ExpectNear(body->GetTransform().Position(), {1, 2, 3});
    // The bullet takes over the muzzle's rotation even though its flight ignores it.
    EXPECT_NEAR(tests::Alignment(body->GetTransform().Rotation(), muzzle->GetTransform().Rotation()), 1,
                1e-6f);
    runtime.StepFrames(25, 0.02f);  // 0.5 s
    // 20 units per second for 0.5 s is 10 units along world Z.
    tests::ExpectNear(body->GetTransform().Position(), {1, 2, 3 + 10}, 1e-3f);
    tests::ExpectNear(body->AngularVelocity(), Vector3::Zero());

    // Spun and back in the pool, the reused bullet flies straight again.
    body->SetAngularVelocity({0, 5, 0});
    // With the 25 steps before, this makes 51 * 0.02 = 1.02 s.
    runtime.StepFrames(26, 0.02f);  // past its 1 s lifetime
    EXPECT_FALSE(body->Owner().ActiveSelf());
    // The force given here replaces the weapon's own {0, 0, 20}. The velocity check below would
    // also show any speed left over from the first flight.
    weapon.Shot({5, 0, 0});
    // Still one instance, so body refers to the bullet that is flying again.
    EXPECT_EQ(pool.InstanceCount(*bullet), 1);
    EXPECT_TRUE(body->Owner().ActiveSelf());
    tests::ExpectNear(body->GetTransform().Position(), {1, 2, 3});
    tests::ExpectNear(body->Velocity(), {5, 0, 0});
    tests::ExpectNear(body->AngularVelocity(), Vector3::Zero());
}

TEST_F(WeaponTest, MissingReferencesFaultTheShotWithTheMissingReferenceError) {
    EXPECT_THROW(MakeWeapon(false, true, {}).Shot(), engine::MissingReferenceError);
    EXPECT_THROW(MakeWeapon(true, false, {}).Shot(), engine::MissingReferenceError);
    // Both shots must fail before a bullet is taken from the pool.
    EXPECT_EQ(engine::kit::PooledObjectManager::Current().InstanceCount(*bullet), 0);

    // With both references set, a template that has no RigidBody still makes the shot fail with
    // the same error.
    engine::RemoveComponentNow(*bullet->Owner().GetComponent<engine::RigidBody>());
    EXPECT_THROW(MakeWeapon(true, true, {}).Shot(), engine::MissingReferenceError);
}

// The bullet's lifetime and the weapon's references as scene data: a volley of five shots a
// tenth of a second apart makes five bullets; the next volley, after they have returned, reuses them.
TEST(WeaponSceneTest, VolleysAfterTheFirstReuseTheReturnedBullets) {
    engine::Runtime runtime;
    runtime.SetBuildList({engine::SceneFile::Load(SCREW_FIXTURES_DIR "/scenes/weapon-range.json")});
    runtime.LoadScene(0);
    runtime.Step(0.1f);
    Weapon& weapon = *engine::FindFirst<Weapon>();
    const Ammo& prefab = *runtime.ActiveScene().FindObject("Bullet")->GetComponent<Ammo>();
    auto& pool = engine::kit::PooledObjectManager::Current();
    auto volley = [&] {
        // The fifth shot comes 0.4 s after the first, within the 0.5 s lifetime, so no bullet is
        // back in time and the volley needs five.
        for (int i = 0; i < 5; ++i) {
            weapon.Shot();
            runtime.Step(0.1f);
        }
        // The last bullet is 0.1 + 0.6 = 0.7 s old after this, so the whole volley has returned
        // before the next one starts.
        runtime.StepFrames(6, 0.1f);  // every bullet's 0.5 s is over
    };
    volley();
    EXPECT_EQ(pool.InstanceCount(prefab), 5);
    // All five are waiting, so the later volleys can be served without making more.
    EXPECT_EQ(pool.WaitingCount(prefab), 5);
    volley();
    volley();
    EXPECT_EQ(pool.InstanceCount(prefab), 5) << "no new bullets after the first volley";

    // A bullet leaves the muzzle (0.71, 1, 0.71 in world space) along world +Z.
    weapon.Shot();
    // The earlier bullets are back and inactive, which leaves this shot's bullet as the one match.
    // No step has run since the shot, so it is still at the muzzle.
    engine::Ref<engine::RigidBody> flying;
    for (const auto& o : runtime.ActiveScene().Objects()) {
        if (o->ActiveSelf() && o->GetComponent<Ammo>())
            flying = o->GetComponent<engine::RigidBody>();
    }
    ASSERT_TRUE(flying);
    // The square root of 0.5 is about 0.7071, the unrounded form of the 0.71 above; the tolerance
    // of 1e-5 needs the full value.
    const float side = std::sqrt(0.5f);
    tests::ExpectNear(flying->GetTransform().Position(), {side, 1, side}, 1e-5f);
    tests::ExpectNear(flying->Velocity(), {0, 0, 10});
}

}  // namespace
