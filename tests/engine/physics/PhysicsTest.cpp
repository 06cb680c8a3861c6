/*
 * Exercises the 3D physics queries: box overlaps, ray casts and picking a shape from a screen
 * point. Two fixtures build small scenes, a board with pins and two boxes in front of a camera,
 * while the remaining tests build their own for a shape on a falling parent and for a cylinder.
 * Many checks change a shape and query again with no step in between, so they require queries to
 * read the current state. In every scene the Runtime exists before the first object is created.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vector3;

// Keeps the order of the shapes, so the comparisons below check the order of the results too. Each
// entry is dereferenced, so a null one must not reach this function.
std::vector<std::string> Names(const std::vector<engine::Ref<engine::HitShape>>& shapes) {
    std::vector<std::string> names;
    names.reserve(shapes.size());
    for (const auto& s : shapes)
        names.push_back(s->Owner().Name());
    return names;
}

// A board over two pins, as a level lays them out.
class BoardOverPinsTest : public ::testing::Test {
protected:
    // Half the board's size is 1.5 by 0.25 by 0.05, which takes in the pins at x -1 and 1. All
    // bodies are kinematic, so gravity does not move the layout during a step.
    BoardOverPinsTest() {
        auto& boardObject = engine::CreateObject("board");
        board = &boardObject.AddComponent<engine::BoxHitShape>();
        board->SetSize({3, 0.5f, 0.1f});
        boardObject.AddComponent<engine::RigidBody>().SetKinematic(true);
        pinA = &Pin("pinA", {-1, 0, 0}, environment);
        pinB = &Pin("pinB", {1, 0, 0}, environment);
        Pin("decoration", {0, 0, 0}, 0);  // overlaps, but is not on the pin layer
    }

    engine::HitShape& Pin(const char* name, Vector3 at, int layer) {
        auto& pin = engine::CreateObject(name);
        pin.SetLayer(layer);
        pin.GetTransform().SetPosition(at);
        auto& shape = pin.AddComponent<engine::SphereHitShape>();
        shape.SetRadius(0.1f);
        pin.AddComponent<engine::RigidBody>().SetKinematic(true);
        return shape;
    }

    // Reads the board's world bounds afresh on each call and passes its rotation as well, so a
    // turned board is tested with its world box turned a second time. The mask keeps out the
    // decoration on layer 0.
    std::vector<std::string> PinTest() {
        const engine::Bounds b = board->Bounds();
        return Names(engine::Physics::OverlapBox(b.Center, b.Extents, board->GetTransform().Rotation(),
                                                 engine::Layers::Mask({"Environment"})));
    }

    // Declared first, so it is constructed before the layer lookup below and before the
    // constructor body creates objects.
    engine::Runtime runtime;
    const int environment = engine::Layers::NameToLayer("Environment");
    engine::BoxHitShape* board = nullptr;
    engine::HitShape* pinA = nullptr;
    engine::HitShape* pinB = nullptr;
};

TEST_F(BoardOverPinsTest, OverlapSeesEnabledFlagsAndPlacementAtOnce) {
    runtime.Step(0.02f);
    EXPECT_EQ(PinTest(), (std::vector<std::string>{"pinA", "pinB"}));
    pinA->SetEnabled(false);  // no physics step in between
    EXPECT_EQ(PinTest(), std::vector<std::string>{"pinB"});
    // The pin's lowest point is now at 2.9, far above the board's top at 0.25. It stays there, so
    // the checks that follow depend on pinA alone.
    pinB->GetTransform().SetPosition({1, 3, 0});
    EXPECT_TRUE(PinTest().empty());
    pinA->SetEnabled(true);
    EXPECT_EQ(PinTest(), std::vector<std::string>{"pinA"});
    // The shape itself is still enabled; deactivating its object is enough to drop it from the
    // results.
    pinA->Owner().SetActive(false);
    EXPECT_TRUE(PinTest().empty());
}

TEST_F(BoardOverPinsTest, TheBufferFormClearsTheCallersListAndKeepsItsRoom) {
    const engine::Bounds b = board->Bounds();
    const uint32_t pins = engine::Layers::Mask({"Environment"});
    std::vector<engine::Ref<engine::HitShape>> hits(5);  // stale entries from an earlier use
    engine::Physics::OverlapBox(b.Center, b.Extents, board->GetTransform().Rotation(), pins, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"pinA", "pinB"}));
    pinA->SetEnabled(false);
    // Read after the first call, which may have grown the list. The second call finds fewer
    // shapes, so it has no need to reallocate and must not shrink the list either.
    const size_t room = hits.capacity();
    engine::Physics::OverlapBox(b.Center, b.Extents, board->GetTransform().Rotation(), pins, hits);
    EXPECT_EQ(Names(hits), std::vector<std::string>{"pinB"});
    EXPECT_EQ(hits.capacity(), room);
}

TEST_F(BoardOverPinsTest, TurnedBoardTestsItsLargerWorldBox) {
    // Turned by 30 degrees the board no longer covers pin B's spot 1.3 units above its axis,
    // but its world box, turned again, does.
    pinB->GetTransform().SetPosition({0.2f, 0.8f, 0});
    EXPECT_EQ(PinTest(), std::vector<std::string>{"pinA"});
    // The world box now has half sizes of about 1.42 (1.5 cos 30 + 0.25 sin 30) and 0.97 (1.5 sin
    // 30 + 0.25 cos 30). In the board's own axes pin B lies at about (0.57, 0.59): outside the
    // board's half height of 0.25, but inside 0.97.
    board->GetTransform().SetEulerAngles({0, 0, 30});
    EXPECT_EQ(PinTest(), (std::vector<std::string>{"pinA", "pinB"}));
}

// Both boxes lie on the Z axis, one behind the other, so a ray from the origin along Z meets the
// front one first and reaches the back one only when the front is passed over.
class RayTest : public ::testing::Test {
protected:
    RayTest() {
        auto& cameraObject = engine::CreateObject("camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        front = &Box("front", 2);
        back = &Box("back", 5);
    }

    engine::BoxHitShape& Box(const char* name, float z) {
        auto& object = engine::CreateObject(name);
        object.GetTransform().SetPosition({0, 0, z});
        return object.AddComponent<engine::BoxHitShape>();
    }

    engine::Runtime runtime;
    engine::BoxHitShape* front = nullptr;
    engine::BoxHitShape* back = nullptr;
};

TEST_F(RayTest, ClosestEnabledShapeIsHit) {
    // The ray and the pick have separate expectations because the pick passes over a trigger even
    // while queries are set to hit triggers, as the third case shows.
    struct Case {
        const char* name;
        bool frontEnabled;
        bool frontTrigger;
        bool queriesHitTriggers;
        const char* rayHit;
        float distance;
        const char* picked;
    };
    // Distances run to the near face: the boxes are centred at z 2 and 5 and reach 0.5 towards the
    // origin, giving 1.5 and 4.5.
    const Case cases[] = {
        {"both on", true, false, true, "front", 1.5f, "front"},
        {"front off", false, false, true, "back", 4.5f, "back"},
        {"front a trigger", true, true, true, "front", 1.5f, "back"},
        {"front a trigger, triggers not queried", true, true, false, "back", 4.5f, "back"},
    };
    const engine::Vector2 screenCentre(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all three switches, so nothing carries over from the case before. No
        // step runs, so the queries must see the new values at once.
        front->SetEnabled(c.frontEnabled);
        front->SetTrigger(c.frontTrigger);
        engine::Physics::SetQueriesHitTriggers(c.queriesHitTriggers);
        auto hit = engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Shape->Owner().Name(), c.rayHit);
        EXPECT_NEAR(hit->Distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->Point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);
        auto picked = engine::Physics::PickShape(screenCentre);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->Owner().Name(), c.picked);
    }
}

TEST_F(RayTest, MissesBeyondRangeOutsideTheMaskAndWithoutCamera) {
    // The range ends 0.1 short of the front face at 1.5.
    EXPECT_FALSE(engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, 1.4f));
    EXPECT_FALSE(engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, 10, engine::Layers::Mask({"Environment"})));
    EXPECT_FALSE(engine::Physics::Raycast({{0, 0, 0}, {0, 1, 0}}));
    EXPECT_FALSE(engine::Physics::PickShape({0, 0}));  // a corner ray passes both boxes
    // The pick at the screen centre must fail straight after this, without a step to complete the
    // removal.
    engine::Destroy(*engine::Camera::Main());
    EXPECT_FALSE(engine::Physics::PickShape({540, 960}));
}

}  // namespace

namespace {

// The body has no shape of its own; the sphere sits on a child without a body and must be moved in
// the physics world by its parent's fall.
TEST(PhysicsQueryTest, ShapesOnAChildFollowTheirFallingBody) {
    engine::Runtime runtime;
    auto& body = engine::CreateObject("body");
    body.GetTransform().SetPosition({0, 10, 0});
    body.AddComponent<engine::RigidBody>();
    auto& child = engine::CreateObject("child");
    child.GetTransform().SetParent(&body.GetTransform());
    child.GetTransform().SetLocalPosition({2, 0, 0});
    child.AddComponent<engine::SphereHitShape>().SetRadius(0.2f);
    const Vector3 small{0.05f, 0.05f, 0.05f};
    EXPECT_EQ(engine::Physics::OverlapBox({2, 10, 0}, small).size(), 1u);
    runtime.StepFrames(25, 0.02f);
    const Vector3 now = child.GetTransform().Position();
    EXPECT_LT(now.y, 9.0f);  // about 1.2 down after 0.5 s
    EXPECT_NEAR(now.x, 2.0f, 1e-4f);
    // The old place must be empty as well as the new one filled, which rules out a shape left
    // behind at the start.
    EXPECT_TRUE(engine::Physics::OverlapBox({2, 10, 0}, small).empty());
    EXPECT_EQ(engine::Physics::OverlapBox(now, small).size(), 1u);
}

}  // namespace

// A cylinder along the view axis is a disc on screen: rays along Z meet it inside its radius and
// pass it at the corners of its square; the overlap query sees it only where its length reaches.
TEST(CylinderHitShapeTest, IsADiscAlongItsAxis) {
    engine::Runtime runtime;
    engine::SceneObject& object = engine::CreateObject("pin");
    object.GetTransform().SetPosition({1, 2, 3});
    auto& cylinder = object.AddComponent<engine::CylinderHitShape>();
    cylinder.SetRadius(0.5f);
    cylinder.SetHeight(2);
    cylinder.SetDirection(2);
    // The offset adds to the object's position, so the axis runs through (1.25, 2). With direction
    // 2 the height lies along Z, and the cylinder spans z 2 to 4.
    cylinder.SetCenter({0.25f, 0, 0});
    struct Case {
        float x, y;
        bool hit;
    };
    // The point (1.6, 2.4) is 0.35 and 0.4 off the axis, inside the bounding square but about 0.53
    // away, so it misses the radius of 0.5. The points 0.45 away hit and those 0.55 away miss.
    const Case cases[] = {{1.25f, 2, true},    {1.7f, 2, true},  {1.25f, 2.45f, true},
                          {1.6f, 2.4f, false}, {0.7f, 2, false}, {1.8f, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto hit = engine::Physics::Raycast({{c.x, c.y, -10}, {0, 0, 1}});
        ASSERT_EQ(hit.has_value(), c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit->Point.z, 2.0f, 1e-2f);  // the near cap (convex cast: close)
        }
    }
    const engine::Bounds bounds = cylinder.Bounds();
    EXPECT_NEAR(bounds.Extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.Extents.z, 1.0f, 1e-5f);
    // This box covers z 3.85 to 3.95, inside the far cap at 4; the next one starts at 4.1, just
    // past it.
    EXPECT_EQ(engine::Physics::OverlapBox({1.25f, 2, 3.9f}, {0.1f, 0.1f, 0.05f}).size(), 1u);
    EXPECT_TRUE(engine::Physics::OverlapBox({1.25f, 2, 4.2f}, {0.1f, 0.1f, 0.1f}).empty());
}
