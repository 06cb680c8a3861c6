/*
 * Covers three sides of hit shapes: the world bounds they report, the pairs told to ignore each
 * other, and the trigger messages they cause. The bounds cases need no step, since they read the
 * answer straight after a change. The collision and trigger cases depend on the runtime being
 * stepped, and judge by where a body ends up or by the messages a component has collected.
 */
#include "engine/physics/HitShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

using tests::ExpectNear;

TEST(HitShapeBoundsTest, EnclosesTheTurnedAndScaledShape) {
    engine::Runtime runtime;
    struct Case {
        const char* name;
        engine::HitShapeGeometry::Type kind;
        // One vector serves all three kinds: a sphere reads only x, while a capsule reads x as
        // radius, y as height and z as the index of its axis.
        Vector3 size;  // box size, or (radius, height, direction)
        Vector3 center;
        Vector3 euler;
        Vector3 scale;
        Vector3 expectedCenter;
        Vector3 expectedExtents;
    };
    const float d = 0.70710678f;
    // The box turned 45 degrees has half sizes 1 and 0.5, and their projections add up: (1 + 0.5)
    // * 0.7071 = 1.06. The off-centre box has its centre scaled to (2, 0, 0) and then turned to
    // (0, 2, 0). A sphere stays round and takes the largest scale, 0.5 * 3 = 1.5. The capsule
    // stands along y and is laid along x, where half its height of 3 gives 1.5.
    const Case cases[] = {
        {"box", engine::HitShapeGeometry::Type::Box, {2, 1, 1}, {}, {}, {1, 1, 1}, {}, {1, 0.5f, 0.5f}},
        {"box turned 90",
         engine::HitShapeGeometry::Type::Box,
         {2, 1, 1},
         {},
         {0, 0, 90},
         {1, 1, 1},
         {},
         {0.5f, 1, 0.5f}},
        {"box turned 45",
         engine::HitShapeGeometry::Type::Box,
         {2, 1, 1},
         {},
         {0, 0, 45},
         {1, 1, 1},
         {},
         {1.5f * d, 1.5f * d, 0.5f}},
        {"box off centre, turned",
         engine::HitShapeGeometry::Type::Box,
         {1, 1, 1},
         {1, 0, 0},
         {0, 0, 90},
         {2, 2, 2},
         {0, 2, 0},
         {1, 1, 1}},
        {"sphere scaled",
         engine::HitShapeGeometry::Type::Sphere,
         {0.5f, 0, 0},
         {},
         {},
         {1, 3, 2},
         {},
         {1.5f, 1.5f, 1.5f}},
        {"capsule lying",
         engine::HitShapeGeometry::Type::Capsule,
         {0.5f, 3, 1},
         {},
         {0, 0, 90},
         {1, 1, 1},
         {},
         {1.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = engine::CreateObject(c.name);
        object.GetTransform().SetEulerAngles(c.euler);
        object.GetTransform().SetLocalScale(c.scale);
        engine::HitShape* shape = nullptr;
        if (c.kind == engine::HitShapeGeometry::Type::Box) {
            auto& box = object.AddComponent<engine::BoxHitShape>();
            box.SetSize(c.size);
            shape = &box;
        } else if (c.kind == engine::HitShapeGeometry::Type::Sphere) {
            auto& sphere = object.AddComponent<engine::SphereHitShape>();
            sphere.SetRadius(c.size.x);
            shape = &sphere;
        } else {
            auto& capsule = object.AddComponent<engine::CapsuleHitShape>();
            capsule.SetRadius(c.size.x);
            capsule.SetHeight(c.size.y);
            capsule.SetDirection(static_cast<int>(c.size.z));
            shape = &capsule;
        }
        shape->SetCenter(c.center);
        const engine::Bounds b = shape->Bounds();
        ExpectNear(b.Center, c.expectedCenter, 1e-4f);
        ExpectNear(b.Extents, c.expectedExtents, 1e-4f);
    }
}

TEST(HitShapeBoundsTest, FollowEveryChangeAfterAFirstRead) {
    // Each change comes after the bounds were read once, so that a kept answer would show.
    engine::Runtime runtime;
    struct Case {
        const char* name;
        // The lambdas below take auto parameters and name only the one they change; this signature
        // fixes their types.
        std::function<void(engine::Transform& parent, engine::BoxHitShape& box)> change;
        Vector3 expectedCenter;
        Vector3 expectedExtents;
    };
    const Case cases[] = {
        {"its object moved",
         [](auto&, auto& box) {
             box.GetTransform().SetLocalPosition({0, 1, 0});
         },
         {0, 1, 0},
         {1, 0.5f, 0.5f}},
        {"its parent moved",
         [](auto& parent, auto&) {
             parent.SetPosition({3, 0, 0});
         },
         {3, 0, 0},
         {1, 0.5f, 0.5f}},
        {"its parent scaled",
         [](auto& parent, auto&) {
             parent.SetLocalScale({2, 2, 2});
         },
         {},
         {2, 1, 1}},
        {"its size set",
         [](auto&, auto& box) {
             box.SetSize({4, 1, 1});
         },
         {},
         {2, 0.5f, 0.5f}},
        {"its centre set",
         [](auto&, auto& box) {
             box.SetCenter({0, 0, 1});
         },
         {0, 0, 1},
         {1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = engine::CreateObject("parent");
        auto& object = engine::CreateObject("box");
        // With false the box keeps its local placement, so it starts exactly at the parent's
        // origin.
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& box = object.AddComponent<engine::BoxHitShape>();
        box.SetSize({2, 1, 1});
        // The result is dropped on purpose: this read gives the shape a chance to keep an answer
        // that the change must then invalidate.
        box.Bounds();
        c.change(parent.GetTransform(), box);
        const engine::Bounds b = box.Bounds();
        ExpectNear(b.Center, c.expectedCenter, 1e-5f);
        ExpectNear(b.Extents, c.expectedExtents, 1e-5f);
    }
}

// A box dropped onto a floor, with the pair ignored or not.
TEST(HitShapeIgnoreTest, IgnoredPairPassesThroughOthersCollide) {
    // The moments at which the pair is ignored; the last one ignores it and takes that back before
    // the first step.
    enum class When { Never, BeforeFall, AfterLanding, IgnoredThenRestored };
    struct Case {
        const char* name;
        When when;
        bool fallsThrough;
    };
    const Case cases[] = {{"not ignored", When::Never, false},
                          {"ignored before the fall", When::BeforeFall, true},
                          {"ignored while resting", When::AfterLanding, true},
                          {"ignored, then restored", When::IgnoredThenRestored, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        auto& floorObject = engine::CreateObject("floor");
        // With a thickness of 1 the floor's top is at y = 0, so a unit box lying on it has its
        // centre at 0.5.
        floorObject.GetTransform().SetPosition({0, -0.5f, 0});
        auto& floor = floorObject.AddComponent<engine::BoxHitShape>();
        floor.SetSize({20, 1, 20});
        auto& other = engine::CreateObject("other").AddComponent<engine::BoxHitShape>();
        other.GetTransform().SetPosition({0, -0.5f, 5});
        auto& boxObject = engine::CreateObject("box");
        boxObject.GetTransform().SetPosition({0, 2, 0});
        auto& box = boxObject.AddComponent<engine::BoxHitShape>();
        boxObject.AddComponent<engine::RigidBody>();
        box.IgnoreCollision(other);  // an unrelated ignored pair changes nothing
        if (c.when == When::BeforeFall || c.when == When::IgnoredThenRestored)
            box.IgnoreCollision(floor);
        // Undone from the floor's side although the box set it, so the pair must be the same
        // whichever shape is asked.
        if (c.when == When::IgnoredThenRestored)
            floor.IgnoreCollision(box, false);
        // 1.5 s is ample: the drop from 2 to 0.5 takes about 0.55 s under a gravity of 9.81.
        runtime.StepFrames(75, 0.02f);
        if (c.when == When::AfterLanding) {
            // Shows that the box really landed first, so that the pair is ignored while the two
            // are touching. The second run then gives it one second to sink through.
            EXPECT_NEAR(boxObject.GetTransform().Position().y, 0.5f, 0.02f);
            box.IgnoreCollision(floor);
            runtime.StepFrames(50, 0.02f);
        }
        const float y = boxObject.GetTransform().Position().y;
        if (c.fallsThrough) {
            // The floor's underside is at -1, so a centre below that has gone through and not just
            // sunk in.
            EXPECT_LT(y, -1.0f);
        } else {
            EXPECT_NEAR(y, 0.5f, 0.02f);
        }
    }
}

// Trigger reports: each component lists what it heard.
class TriggerLog : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(TriggerLog)
    std::vector<std::string> Events;

protected:
    void OnTriggerEnter(engine::HitShape& other) override { Events.push_back("enter " + Describe(other)); }
    void OnTriggerExit(engine::HitShape& other) override { Events.push_back("exit " + Describe(other)); }

private:
    // Joins name, tag and the root object's name, for example "carrier/Player/carrierRoot", which
    // proves that the reported shape leads back to its whole hierarchy.
    static std::string Describe(engine::HitShape& other) {
        return other.Owner().Name() + "/" + other.Owner().Tag() + "/" +
               other.GetTransform().Root().Owner().Name();
    }
};

// A trigger zone reaching 1 unit each way from the origin, and a kinematic carrier with two
// shapes. Both sides have a log, so a message can be checked from either end.
class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() {
        auto& stationObject = engine::CreateObject("station");
        auto& zone = stationObject.AddComponent<engine::BoxHitShape>();
        zone.SetSize({2, 2, 2});
        zone.SetTrigger(true);
        station = &stationObject.AddComponent<TriggerLog>();

        auto& root = engine::CreateObject("carrierRoot");
        auto& carrierObject = engine::CreateObject("carrier");
        carrierObject.GetTransform().SetParent(&root.GetTransform());
        carrierObject.SetTag("Player");
        carrierObject.AddComponent<engine::BoxHitShape>().SetSize({0.5f, 0.5f, 0.5f});
        carrierObject.AddComponent<engine::SphereHitShape>().SetRadius(0.3f);
        carrierObject.AddComponent<engine::RigidBody>().SetKinematic(true);
        carrier = &carrierObject;
        carrierLog = &carrierObject.AddComponent<TriggerLog>();
        // The carrier is built at the origin, inside the zone. Moving it out before the first step
        // means that a case starts with both logs empty.
        MoveCarrier(10);
    }

    // Overlaps are noticed during a step, so the move and the step belong together.
    void MoveCarrier(float x) {
        carrier->GetTransform().SetPosition({x, 0, 0});
        runtime.Step(0.02f);
    }

    engine::Runtime runtime;
    TriggerLog* station = nullptr;
    TriggerLog* carrierLog = nullptr;
    engine::SceneObject* carrier = nullptr;
};

TEST_F(TriggerTest, TwoShapesOfOneCarrierEnterAndExitTwice) {
    MoveCarrier(0);
    // One message comes for each shape of the carrier, not one for the object, and the carrier
    // hears of the station once for each of its own shapes too.
    const std::vector<std::string> enters(2, "enter carrier/Player/carrierRoot");
    EXPECT_EQ(station->Events, enters);
    EXPECT_EQ(carrierLog->Events, (std::vector<std::string>(2, "enter station/Untagged/station")));
    MoveCarrier(0.2f);  // still inside: nothing new
    EXPECT_EQ(station->Events.size(), 2u);
    MoveCarrier(10);
    std::vector<std::string> expected = enters;
    // The exits are appended after the enters, so the comparison also rules out any further
    // message in between.
    expected.insert(expected.end(), 2, "exit carrier/Player/carrierRoot");
    EXPECT_EQ(station->Events, expected);
}

TEST_F(TriggerTest, NoExitForADestroyedOrDisabledShape) {
    MoveCarrier(0);
    station->Events.clear();
    // Both shapes leave the world while they are inside the zone, one disabled and the other
    // destroyed. Neither may report an exit, neither now nor when the carrier moves away; the
    // extra steps would catch a late one.
    carrier->GetComponent<engine::SphereHitShape>()->SetEnabled(false);
    engine::Destroy(*carrier->GetComponent<engine::BoxHitShape>());
    MoveCarrier(10);
    runtime.StepFrames(3, 0.02f);
    EXPECT_TRUE(station->Events.empty());
}

TEST_F(TriggerTest, NeedsARigidBodyOnOneSide) {
    // Removed at once, not at the end of a frame, so the next step already finds two shapes
    // without a body.
    engine::RemoveComponentNow(*carrier->GetComponent<engine::RigidBody>());
    MoveCarrier(0);
    EXPECT_TRUE(station->Events.empty());
}

}  // namespace
