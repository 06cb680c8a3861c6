/*
 * Checks a pool that hands out copies of a template component and takes them back. Taking a copy
 * activates its object and returning it deactivates it, while waiting copies leave in first-in,
 * first-out order. A new copy is made only when none waits. The tests tell reuse from creation by
 * comparing addresses and by counting the objects in the active scene, where the template lives
 * too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MyAssets/ObjectPool/ObjectPool.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace {

class Bullet : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Bullet)
    int Damage = 0;
    // Damage is set to 4 on the template, so a copy that shows 4 took the template's value and not
    // the default 0.
    void VisitFields(engine::FieldVisitor& v) override { v("Damage", Damage); }
};
ENGINE_REGISTER_TYPE(Bullet);

using Pool = Utility::ObjectPool::ObjectPool<Bullet>;

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() { bullet.Damage = 4; }

    /// Every copy of the template in the active scene, in creation order.
    std::vector<Bullet*> Copies() {
        std::vector<Bullet*> copies;
        for (const auto& object : runtime.ActiveScene().Objects()) {
            // The template carries a Bullet as well, so it is left out by address.
            if (auto b = object->GetComponent<Bullet>(); b && b.Raw() != &bullet)
                copies.push_back(b.Raw());
        }
        return copies;
    }

    // Must stay declared before bullet: members are initialized in declaration order, and bullet's
    // initializer creates an object in the runtime.
    engine::Runtime runtime;
    Bullet& bullet = engine::CreateObject("bullet").AddComponent<Bullet>();
};

TEST(ObjectPoolCapacityTest, CopiesComeOutOldestFirstAndNewOnesOnlyWhenNoneWaits) {
    const int capacities[] = {-2, 0, 1, 3};
    for (int capacity : capacities) {
        engine::Runtime runtime;
        auto& bullet = engine::CreateObject("bullet").AddComponent<Bullet>();
        bullet.Damage = 4;
        Pool pool(bullet, capacity);
        std::vector<Bullet*> waiting;
        for (const auto& object : runtime.ActiveScene().Objects()) {
            if (object.get() != &bullet.Owner())
                waiting.push_back(object->GetComponent<Bullet>().Raw());
        }
        // A negative capacity counts as 0, so -2 prepares no copies.
        ASSERT_EQ(waiting.size(), static_cast<size_t>(std::max(capacity, 0))) << capacity;
        for (Bullet* copy : waiting)
            EXPECT_FALSE(copy->Owner().ActiveSelf()) << capacity;
        for (Bullet* copy : waiting) {
            Bullet& taken = pool.GetObject();
            EXPECT_EQ(&taken, copy) << capacity;
            EXPECT_TRUE(taken.Owner().ActiveSelf()) << capacity;
        }
        Bullet& fresh = pool.GetObject();
        EXPECT_TRUE(fresh.Owner().ActiveSelf()) << capacity;
        EXPECT_EQ(fresh.Damage, 4) << capacity;
        // The 2 stands for the template and the fresh copy: capacity 3 gives 3 + 2 = 5 objects.
        EXPECT_EQ(runtime.ActiveScene().Objects().size(), waiting.size() + 2) << capacity;
    }
}

TEST_F(ObjectPoolTest, ReturnedCopiesComeBackInTheOrderReturned) {
    Pool pool(bullet, 0);
    Bullet& a = pool.GetObject();
    Bullet& b = pool.GetObject();
    Bullet& c = pool.GetObject();
    pool.ReturnObject(c);
    pool.ReturnObject(a);
    EXPECT_FALSE(c.Owner().ActiveSelf());
    // c was returned before a, so it comes out first, although a was made first. Reusing both
    // keeps the scene at three copies.
    EXPECT_EQ(&pool.GetObject(), &c);
    EXPECT_EQ(&pool.GetObject(), &a);
    EXPECT_TRUE(a.Owner().ActiveSelf());
    EXPECT_EQ(Copies().size(), 3u);
    (void)b;
}

TEST_F(ObjectPoolTest, AWaitingCopyDestroyedElsewhereIsSkipped) {
    Pool pool(bullet, 2);
    const std::vector<Bullet*> made = Copies();
    // The pool still has this copy queued. The next request must pass over it to made[1], and the
    // one after that finds nothing waiting and makes a new copy.
    engine::Destroy(made[0]->Owner());
    EXPECT_EQ(&pool.GetObject(), made[1]);
    Bullet& fresh = pool.GetObject();
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_NE(&fresh, made[0]);
}

TEST_F(ObjectPoolTest, NoneIsRefusedAndNothingIsQueued) {
    EXPECT_THROW(Pool(engine::Ref<Bullet>(), 1), engine::MissingReferenceError);
    // Capacity 0 copies nothing during construction, so the missing template shows only at the
    // first request; capacity 1 above needs it at once.
    Pool empty(engine::Ref<Bullet>(), 0);
    EXPECT_THROW(empty.GetObject(), engine::MissingReferenceError);
    Pool pool(bullet, 0);
    EXPECT_THROW(pool.ReturnObject(engine::Ref<Bullet>()), engine::MissingReferenceError);
    Bullet& made = pool.GetObject();
    EXPECT_EQ(&made, Copies().at(0));  // the none was not queued
}

}  // namespace
