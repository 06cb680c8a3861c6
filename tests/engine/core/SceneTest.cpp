/*
 * Checks that objects built ahead in a holder scene can be handed to another holder, and that the
 * running scene is refused as source or target.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

TEST(SceneTest, AHolderMovesItsObjectsInOrderIntoASceneUnderConstructionOnly) {
    Runtime runtime;
    auto holder = Scene::CreateHolder("ahead");
    SceneObject& root = holder->CreateObject("Root");
    SceneObject& child = holder->CreateObject("Child");
    child.GetTransform().SetParent(&root.GetTransform());
    holder->CreateObject("Other");

    auto target = Scene::CreateHolder("target");
    target->CreateObject("First");
    holder->MoveObjectsInto(*target);
    EXPECT_TRUE(holder->Objects().empty());
    ASSERT_EQ(target->Objects().size(), 4u);
    // The same objects are moved, not copied, so references taken earlier stay valid. They follow
    // First, already in the target, in their old order: Root, Child, Other.
    EXPECT_EQ(target->Objects()[1].get(), &root);
    EXPECT_EQ(target->Objects()[2].get(), &child);
    EXPECT_EQ(target->FindObject("Root/Child"), &child);
    EXPECT_EQ(&child.GetScene(), target.get());

    // Both directions are tried, and the count afterwards shows that the refusal comes before
    // anything is moved.
    EXPECT_THROW(target->MoveObjectsInto(runtime.ActiveScene()), std::logic_error);
    EXPECT_THROW(runtime.ActiveScene().MoveObjectsInto(*target), std::logic_error);
    EXPECT_EQ(target->Objects().size(), 4u) << "a refused move moves nothing";
}

}  // namespace
}  // namespace engine
