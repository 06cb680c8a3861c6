/*
 * Checks how pooled copies of an inactive template are handed out, returned and handed out again.
 * Get either wakes a waiting copy or makes a new one; a copy goes back through Release or once its
 * lifetime has run out during the runtime's steps. The cases follow this cycle through object
 * identity, the active flag and the pool's two counters.
 */
#include "engine/kit/PooledObjectManager.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/kit/PooledObject.h"
#include "support/MathExpect.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::kit::PooledObject;
using engine::kit::PooledObjectManager;

class PooledObjectManagerTest : public ::testing::Test {
protected:
    PooledObjectManagerTest() {
        auto& object = engine::CreateObject("bullet");
        prefab = &object.AddComponent<PooledObject>();
        // Half a second is five steps of 0.1, which the lifetime case counts on.
        prefab->Lifetime = 0.5f;
        object.SetActive(false);  // a template waiting in the scene
    }

    engine::Runtime runtime;
    // Members are initialised in the order they are declared, so the runtime above exists before
    // the current pool is asked for.
    PooledObjectManager& pool = PooledObjectManager::Current();
    PooledObject* prefab = nullptr;
};

TEST_F(PooledObjectManagerTest, GetPlacesAnActiveCopyAndReusesReleasedOnesOldestFirst) {
    const Quaternion turned = Quaternion::Euler({0, 90, 0});
    engine::SceneObject& a = pool.Get(*prefab, {1, 2, 3}, turned);
    engine::SceneObject& b = pool.Get(*prefab, {4, 5, 6}, Quaternion::Identity());
    EXPECT_NE(&a, &prefab->Owner());
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.ActiveSelf());
    tests::ExpectNear(a.GetTransform().Position(), {1, 2, 3});
    EXPECT_NEAR(tests::Alignment(a.GetTransform().Rotation(), turned), 1.0f, 1e-6f);
    EXPECT_EQ(pool.InstanceCount(*prefab), 2);
    EXPECT_FALSE(prefab->Owner().ActiveSelf());

    // b goes back before a, so the queue reads b, a and the next two calls to Get must return them
    // in that order.
    b.GetComponent<PooledObject>()->Release();
    a.GetComponent<PooledObject>()->Release();
    a.GetComponent<PooledObject>()->Release();  // twice: queued once
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(pool.WaitingCount(*prefab), 2);

    EXPECT_EQ(&pool.Get(*prefab, {7, 0, 0}, Quaternion::Identity()), &b);
    EXPECT_EQ(&pool.Get(*prefab, {8, 0, 0}, Quaternion::Identity()), &a);
    tests::ExpectNear(a.GetTransform().Position(), {8, 0, 0});
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_EQ(pool.InstanceCount(*prefab), 2);
    EXPECT_NE(&pool.Get(*prefab, {9, 0, 0}, Quaternion::Identity()), &a);  // none waits: a third
    EXPECT_EQ(pool.InstanceCount(*prefab), 3);
}

TEST_F(PooledObjectManagerTest, AnInstanceReturnsOnItsOwnAfterItsLifetime) {
    engine::SceneObject& a = pool.Get(*prefab, {}, Quaternion::Identity());
    // Four steps make 0.4 s, still under the lifetime of 0.5; the fifth one reaches it.
    runtime.StepFrames(4, 0.1f);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_NEAR(a.GetComponent<PooledObject>()->Age(), 0.4f, 1e-5f);
    runtime.Step(0.1f);
    EXPECT_FALSE(a.ActiveSelf()) << "back after 0.5 s";
    EXPECT_EQ(pool.WaitingCount(*prefab), 1);

    // Reused, it counts its lifetime afresh.
    EXPECT_EQ(&pool.Get(*prefab, {}, Quaternion::Identity()), &a);
    // The age has to be reset by Get itself, as no step has run since. With the old 0.5 s kept,
    // the copy would go back during the first of the next three steps.
    EXPECT_EQ(a.GetComponent<PooledObject>()->Age(), 0.0f);
    runtime.StepFrames(3, 0.1f);
    EXPECT_TRUE(a.ActiveSelf());
    runtime.StepFrames(2, 0.1f);
    EXPECT_FALSE(a.ActiveSelf());
}

TEST_F(PooledObjectManagerTest, WithoutALifetimeAnInstanceStaysOutUntilReleased) {
    // Set on the template before Get, so that the copy is made with it. The 50 steps cover 5 s,
    // ten times the fixture's usual lifetime.
    prefab->Lifetime = 0;
    engine::SceneObject& a = pool.Get(*prefab, {}, Quaternion::Identity());
    runtime.StepFrames(50, 0.1f);
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(PooledObjectManagerTest, DestroyedWaitingInstancesAreSkippedAndADestroyedTemplateFaults) {
    engine::SceneObject& a = pool.Get(*prefab, {}, Quaternion::Identity());
    // The instance is destroyed while it waits in the queue, and the step gives the destruction a
    // frame to take effect. The next Get must pass over the dead entry, and the count of 1 shows
    // that it is no longer counted either.
    a.GetComponent<PooledObject>()->Release();
    engine::Destroy(a);
    runtime.Step(0.1f);
    engine::SceneObject& b = pool.Get(*prefab, {}, Quaternion::Identity());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(pool.InstanceCount(*prefab), 1);

    // No step follows, so the fault must be raised as soon as the template is marked destroyed.
    engine::Destroy(prefab->Owner());
    EXPECT_THROW(pool.Get(*prefab, {}, Quaternion::Identity()), engine::MissingReferenceError);
}

}  // namespace
