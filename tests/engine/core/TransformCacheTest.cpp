// World writes to a child go through the parent's cached inverse world matrix; every change above
// the child after that inverse was cached must make the next write land where asked.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

// Each case builds a fresh tree of grandparent, parent and child, writes the child once so the
// parent's inverse exists, applies a single change and writes the child again. A stale inverse
// would turn the second target into a wrong local position.
TEST(TransformCache, AWorldWriteAfterAChangeAboveTheChildLandsWhereAsked) {
    struct Hierarchy {
        Transform& grandparent;
        Transform& parent;
        Transform& other;
    };
    struct Case {
        const char* name;
        std::function<void(Hierarchy&)> change;
    };
    const Case cases[] = {
        {"parent moved",
         [](Hierarchy& h) {
             h.parent.SetLocalPosition({3, -2, 1});
         }},
        {"parent turned",
         [](Hierarchy& h) {
             h.parent.SetLocalEulerAngles({0, 90, 30});
         }},
        {"parent scaled",
         [](Hierarchy& h) {
             h.parent.SetLocalScale({2, 0.5f, 1});
         }},
        {"grandparent moved and turned",
         [](Hierarchy& h) {
             // This change sits two levels above the child, so the parent's cached inverse has to
             // be dropped although the parent's own local values stay the same.
             h.grandparent.SetPosition({-4, 0, 2});
             h.grandparent.SetEulerAngles({45, 0, 0});
         }},
        {"parent re-parented", [](Hierarchy& h) { h.parent.SetParent(&h.other, false); }},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        Hierarchy h{CreateObject("Grandparent").GetTransform(), CreateObject("Parent").GetTransform(),
                    CreateObject("Other").GetTransform()};
        // The other object is placed far from the grandparent and turned, so re-parenting really
        // changes the parent's world matrix.
        h.other.SetPosition({0, 10, 0});
        h.other.SetEulerAngles({0, 0, 90});
        h.parent.SetParent(&h.grandparent);
        h.parent.SetLocalPosition({1, 1, 0});
        h.parent.SetLocalEulerAngles({0, 0, 30});
        Transform& child = CreateObject("Child").GetTransform();
        child.SetParent(&h.parent);
        child.SetPosition({1, 2, 3});  // caches the parent's inverse
        EXPECT_TRUE(tests::Near(child.Position(), {1, 2, 3})) << c.name << ", before";

        c.change(h);
        // The target differs from the first one, so a write that did nothing would fail too.
        child.SetPosition({4, -1, 2});
        EXPECT_TRUE(tests::Near(child.Position(), {4, -1, 2}, 1e-4f)) << c.name;
        // The round trip gives back (1, 2, 3) only if the parent's matrix and its inverse describe
        // the same placement.
        EXPECT_TRUE(
            tests::Near(h.parent.InverseTransformPoint(h.parent.TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-4f))
            << c.name;
    }
}

}  // namespace
}  // namespace engine
