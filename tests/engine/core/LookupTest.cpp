/*
 * Covers the ways to find components and objects, along with the transform, camera and load hook
 * behaviour that scenes build on. The tests make small hierarchies, give the markers distinct
 * numbers and read back which number a search returns, so both the choice and the order are
 * visible. Active state, destruction and derived types decide what a search may see.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

class Marker : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Marker)
    int Id = 0;
};

// Adds nothing of its own; it is there to show that a search for Marker also finds derived
// components.
class SubMarker : public Marker {
public:
    ENGINE_OBJECT_TYPE(SubMarker)
};

class LookupTest : public ::testing::Test {
protected:
    // The default SetParent keeps the world placement, which makes no difference here as the
    // objects are left at their initial placement.
    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
        auto& child = engine::CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }
    engine::Runtime runtime;
};

TEST_F(LookupTest, InChildrenIsSelfFirstThenDepthFirstOverActiveObjects) {
    auto& root = engine::CreateObject("root");
    auto& a = Child(root, "a");
    auto& a1 = Child(a, "a1");
    auto& b = Child(root, "b");
    a1.AddComponent<Marker>().Id = 1;
    b.AddComponent<Marker>().Id = 2;
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->Id, 1);
    // Switching off a hides a1 as well, though a1's own flag is untouched. The search then passes
    // on to b, unless inactive objects are asked for.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->Id, 2);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->Id, 1);
    // The object's own component comes before those of its children, so 0 now wins over 2.
    root.AddComponent<Marker>().Id = 0;
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->Id, 0);
    // The upward search also begins with the object itself, and it finds the marker although a1 is
    // inactive through its parent.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->Id, 1);
    EXPECT_EQ(b.GetTransform().Root().Owner().Name(), "root");
}

TEST_F(LookupTest, FindSkipsInactiveObjectsAndSeesKeptOnes) {
    auto& kept = engine::CreateObject("kept");
    kept.AddComponent<Marker>().Id = 7;
    engine::KeepAcrossLoads(kept);
    auto& hidden = engine::CreateObject("hidden");
    hidden.AddComponent<Marker>().Id = 8;
    hidden.SetActive(false);
    // The next scene is empty, so a marker found after the load can only come from an object that
    // was kept.
    runtime.SetBuildList({{"next", [](engine::Scene&) {}}});
    runtime.LoadScene(0);
    runtime.Step(0.016f);
    ASSERT_EQ(engine::FindAll<Marker>().size(), 1u);
    EXPECT_EQ(engine::FindFirst<Marker>()->Id, 7);
}

TEST_F(LookupTest, ForEachActiveWalksLiveComponentsOfActiveObjectsInOrderUntilToldToStop) {
    auto& first = engine::CreateObject("first");
    first.AddComponent<Marker>().Id = 1;
    first.AddComponent<SubMarker>().Id = 2;
    auto& hidden = engine::CreateObject("hidden");
    hidden.AddComponent<Marker>().Id = 3;
    hidden.SetActive(false);
    auto& last = engine::CreateObject("last");
    auto& removed = last.AddComponent<Marker>();
    removed.Id = 4;
    last.AddComponent<Marker>().Id = 5;
    engine::Destroy(removed);  // absent at once, released at the end of the frame

    std::vector<int> seen;
    // A visitor that returns nothing cannot stop the walk, so the result is true. Marker 3 is
    // skipped for its inactive object and 4 because it is already destroyed.
    EXPECT_TRUE(engine::ForEachActive<Marker>([&](Marker& m) { seen.push_back(m.Id); }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 5}));

    seen.clear();
    // A visitor returning false ends the walk after the current component: 2 is still recorded, 5
    // is not reached, and the result is false.
    EXPECT_FALSE(engine::ForEachActive<Marker>([&](const Marker& m) {
        seen.push_back(m.Id);
        return m.Id < 2;
    }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "stopped by the visit";
}

TEST_F(LookupTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    auto& parent = engine::CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = engine::CreateObject("child");
    child.GetTransform().SetPosition({1, 1, 1});
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{1, 1, 1}));
    // The world position is kept, so the local one is worked out from the parent: (1 - 10) / 2 is
    // -4.5 and (1 - 0) / 2 is 0.5.
    EXPECT_EQ(child.GetTransform().LocalPosition(), (engine::Vector3{-4.5f, 0.5f, 0.5f}));
    auto& other = engine::CreateObject("other");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept instead, and the object moves in the world: 10 + 2 * 1
    // is 12.
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(other.GetTransform().Position(), (engine::Vector3{12, 0, 0}));
    // The parent has two children, at 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(parent.GetTransform().GetChild(2), std::out_of_range);
}

TEST_F(LookupTest, EulerAnglesReadBackInZeroTo360) {
    // Negative angles come back with a full turn added and whole turns fall away: -30 reads as 330
    // and 1080 as 0. The x angles stay clear of 90 and -90, where different triples describe the
    // same rotation.
    const engine::Vector3 cases[] = {{0, 0, -30}, {-60, 50, -30}, {10, 200, 5}, {0, 1080, 0}};
    const engine::Vector3 expected[] = {{0, 0, 330}, {300, 50, 330}, {10, 200, 5}, {0, 0, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const engine::Vector3 e = engine::Quaternion::Euler(cases[i]).EulerAngles();
        EXPECT_NEAR(e.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(e.y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(e.z, expected[i].z, 1e-3f) << i;
    }
}

TEST_F(LookupTest, MainCameraProjectsWorldPointsToScreenPixels) {
    runtime.SetScreenSize(1080, 1920);
    auto& object = engine::CreateObject("camera");
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.Orthographic = true;
    // Half the visible height. At 1080 by 1920 the half width is 8 * 1080 / 1920, which is 4.5, so
    // the world point (4.5, 8) lands on the top right pixel corner.
    camera.OrthographicSize = 8;
    object.GetTransform().SetPosition({0, 0, -10});
    ASSERT_EQ(engine::Camera::Main().Raw(), &camera);
    const engine::Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    // The depth is the distance in front of the camera, which stands at -10 and looks along +z.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    const engine::Vector3 top = camera.WorldToScreenPoint({4.5f, 8, 0});
    EXPECT_NEAR(top.x, 1080, 1e-2f);
    EXPECT_NEAR(top.y, 1920, 1e-2f);
    // The way back from the same corner. Orthographic rays are parallel, so the pixel moves the
    // origin and leaves the direction forward.
    const engine::Ray ray = camera.ScreenPointToRay({1080, 1920});
    EXPECT_NEAR(ray.Origin.x, 4.5f, 1e-4f);
    EXPECT_NEAR(ray.Origin.y, 8, 1e-4f);
    EXPECT_EQ(ray.Direction, engine::Vector3::Forward());
}

TEST_F(LookupTest, TheLoadHookRunsOnceAfterTheFirstScenesCreationSteps) {
    // Static, so the hook can use them without capturing. The counter is reset because a repeated
    // run of the test in one process would find the old value.
    static int hookRuns = 0;
    static int markersAtHook = -1;
    hookRuns = 0;
    runtime.AddLoadHook([] {
        ++hookRuns;
        markersAtHook = static_cast<int>(engine::FindAll<Marker>().size());
    });
    runtime.SetBuildList({{"first", [](engine::Scene& s) { s.CreateObject("m").AddComponent<Marker>(); }}});
    runtime.LoadScene(0);
    runtime.Step(0.016f);
    // The same scene loads a second time, which must leave the hook count at 1.
    runtime.LoadScene(0);
    runtime.Step(0.016f);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(markersAtHook, 1);
}

}  // namespace
