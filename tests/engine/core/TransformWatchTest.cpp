/*
 * Checks when a transform tells its watchers that its world placement has changed. A watcher
 * registers with a record pointer, and the transform hands that pointer back on a change, so the
 * tests compare addresses. A transform tells once and then stays silent until its placement is
 * read, which is why the fixture reads every new transform before a test watches it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

// Records every call; refreshes on demand the way a draw list would before drawing.
class RecordingWatcher : public engine::TransformWatcher {
public:
    void OnTransformMoved(void* record) override { Told.push_back(record); }
    // Kept in call order with repeats, so the size counts notifications.
    std::vector<void*> Told;
};

class TransformWatchTest : public ::testing::Test {
protected:
    engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
        engine::Transform& t = engine::CreateObject(name).GetTransform();
        t.SetParent(parent);
        t.WorldVersion();  // fresh, as a watcher leaves it after refreshing
        return t;
    }
    engine::Runtime runtime;
    RecordingWatcher watcher;
    // Only the addresses of these two serve as records; their values are never read.
    int childRecord = 1, grandchildRecord = 2;
};

TEST_F(TransformWatchTest, AMoveTellsTheWatchersOfTheMovedTransformAndEveryOneUnderIt) {
    engine::Transform& root = Make("root");
    engine::Transform& child = Make("child", &root);
    engine::Transform& grandchild = Make("grandchild", &child);
    child.Watch(watcher, &childRecord);
    grandchild.Watch(watcher, &grandchildRecord);

    // The root itself has no watcher; the news must travel down two levels, and the child is told
    // before the grandchild.
    root.SetLocalPosition({1, 0, 0});

    EXPECT_EQ(watcher.Told, (std::vector<void*>{&childRecord, &grandchildRecord}));
}

TEST_F(TransformWatchTest, AStaleTransformTellsAgainOnlyAfterItsPlacementWasRead) {
    engine::Transform& t = Make("t");
    t.Watch(watcher, &childRecord);

    t.SetLocalPosition({1, 0, 0});
    t.SetLocalRotation(engine::Quaternion::Euler({0, 0, 30}));
    EXPECT_EQ(watcher.Told.size(), 1u) << "a second change before a refresh adds nothing";

    (void)t.LocalToWorldMatrix();
    t.SetLocalScale({2, 2, 2});
    EXPECT_EQ(watcher.Told.size(), 2u) << "reading the matrix re-arms the watch";
}

// One watcher registered with two records counts as two watches, and Unwatch ends only the pair it
// names.
TEST_F(TransformWatchTest, ReParentingTellsAndAnUnwatchedPairIsToldNothing) {
    engine::Transform& a = Make("a");
    engine::Transform& b = Make("b");
    engine::Transform& child = Make("child", &a);
    child.Watch(watcher, &childRecord);
    child.Watch(watcher, &grandchildRecord);

    child.SetParent(&b, false);
    EXPECT_EQ(watcher.Told, (std::vector<void*>{&childRecord, &grandchildRecord}));

    child.Unwatch(watcher, &childRecord);
    watcher.Told.clear();
    // Without this read the child would still be stale from the re-parenting, and moving b would
    // tell nobody.
    child.WorldVersion();
    b.SetLocalPosition({0, 3, 0});
    EXPECT_EQ(watcher.Told, (std::vector<void*>{&grandchildRecord}));
}

}  // namespace
