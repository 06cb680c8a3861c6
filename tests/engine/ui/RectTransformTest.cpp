/*
 * Checks how anchors, pivot, size delta and anchored position combine into a rectangle and a
 * position, and how writes through offsets or world position are turned back into those values.
 * The fixture has a parent with its origin at the bottom-left corner and one child, so expected
 * numbers can be read as distances from that corner. The last test covers giving an object made
 * with a plain transform a rectangular one.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UIObjects.h"

namespace engine {
namespace {

// A 200 x 100 parent whose local space has its origin at the bottom-left corner.
class RectLayout : public ::testing::Test {
protected:
    // The parent's pivot is moved to its corner because child positions are measured from the
    // parent's pivot. With a centred pivot, each expected position would be shifted by (-100,
    // -50).
    RectLayout() {
        parent = &dynamic_cast<RectTransform&>(CreateUIObject("Parent").GetTransform());
        parent->SetPivot({0, 0});
        parent->SetSizeDelta({200, 100});
        child = &dynamic_cast<RectTransform&>(CreateUIObject("Child", parent).GetTransform());
    }

    Runtime runtime;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

// The rectangle is relative to its own pivot, so X and Y are minus the pivot times the size. The
// name tells which table row failed.
void ExpectRect(const Rect& got, const Rect& want, const char* name) {
    EXPECT_NEAR(got.X, want.X, 1e-4f) << name;
    EXPECT_NEAR(got.Y, want.Y, 1e-4f) << name;
    EXPECT_NEAR(got.Width, want.Width, 1e-4f) << name;
    EXPECT_NEAR(got.Height, want.Height, 1e-4f) << name;
}

TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;
        Vector2 localPosition;
    };
    // The size is the anchor span times the parent's size plus the size delta. The position is the
    // anchored position added to the point that lies at the pivot's fraction between the anchors.
    // For the top bar the width is 200 - 10 = 190 and the height 0 + 30; the rectangle starts at
    // (-0.5 * 190, -1 * 30) = (-95, -30), and the pivot lands at (0.5 * 200, 100 - 5) = (100, 95).
    const Case cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {40, 20},
         {0, 0},
         {-20, -10, 40, 20},
         {100, 50}},
        {"pinned bottom-left", {0, 0}, {0, 0}, {0, 0}, {30, 10}, {5, 6}, {0, 0, 30, 10}, {5, 6}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {100, 50}},
        {"stretched with inset", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {10, 5}, {0, 0, 180, 90}, {10, 5}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {-10, 30}, {0, -5}, {-95, -30, 190, 30}, {100, 95}},
    };
    for (const Case& c : cases) {
        // All five values are written for each row, so nothing carries over from the row before.
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(child->Rect(), c.rect, c.name);
        EXPECT_TRUE(Vector2(child->LocalPosition().x, child->LocalPosition().y) == c.localPosition) << c.name;
        // Reading the anchored position back must give what was written, so deriving the local
        // position loses nothing.
        EXPECT_TRUE(child->AnchoredPosition() == c.anchoredPosition) << c.name;
    }
}

TEST_F(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    // The corners must come out the same for each pivot, although the anchored position behind
    // them differs.
    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{0.25f, 0.75f}}) {
        child->SetAnchorMin({0, 0});
        child->SetAnchorMax({1, 1});
        child->SetPivot(pivot);
        child->SetSizeDelta({0, 0});
        child->SetAnchoredPosition({0, 0});
        Vector3 corners[4];

        // Offsets are distances from the anchors, which are the parent's corners here. Moving one
        // corner has to change both the size delta and the anchored position, or the opposite
        // corner would move as well.
        child->SetOffsetMin({10, 30});
        child->GetWorldCorners(corners);
        EXPECT_TRUE(corners[0] == Vector3(10, 30, 0)) << "lower-left moved, pivot " << pivot.x;
        EXPECT_TRUE(corners[2] == Vector3(200, 100, 0)) << "upper-right kept, pivot " << pivot.x;

        child->SetOffsetMax({-40, -20});
        child->GetWorldCorners(corners);
        EXPECT_TRUE(corners[0] == Vector3(10, 30, 0)) << "lower-left kept, pivot " << pivot.x;
        EXPECT_TRUE(corners[2] == Vector3(160, 80, 0)) << "upper-right moved, pivot " << pivot.x;
        EXPECT_TRUE(child->OffsetMin() == Vector2(10, 30));
        EXPECT_TRUE(child->OffsetMax() == Vector2(-40, -20));
        // The size delta is the upper offset less the lower one: (-40 - 10, -20 - 30).
        EXPECT_TRUE(child->SizeDelta() == Vector2(-50, -50));
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentAndPositionWritesShow) {
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({0, 0});
    child->SetAnchoredPosition({0, 0});

    // The child's pivot is left at its default, the centre, so the stretched child sits at half
    // the parent's new size, (150, 30).
    parent->SetSizeDelta({300, 60});
    ExpectRect(child->Rect(), {-150, -30, 300, 60}, "stretched child after the parent grew");
    EXPECT_TRUE(child->Position() == Vector3(150, 30, 0));

    // The anchors' middle is at (150, 30), so a world position of (160, 40) is stored as an offset
    // of (10, 10). After the parent shrinks to 100 wide, the child is at 50 + 10 = 60.
    child->SetPosition({160, 40, 0});
    EXPECT_TRUE(child->AnchoredPosition() == Vector2(10, 10)) << "a world position write is an anchored move";
    parent->SetSizeDelta({100, 60});
    EXPECT_TRUE(child->Position() == Vector3(60, 40, 0)) << "the anchored offset survives a resize";
}

TEST(RectTransformObjects, PlainTransformsAreReplacedOnlyWhileFree) {
    Runtime runtime;
    SceneObject& object = CreateObject("Plain");
    object.GetTransform().SetLocalPosition({1, 2, 3});
    // From here on the object's transform is the new one, at the address of this result. A second
    // call must find it and not replace it again.
    RectTransform& rect = EnsureRectTransform(object);
    EXPECT_EQ(&object.GetTransform(), &rect);
    EXPECT_TRUE(rect.LocalPosition() == Vector3(1, 2, 3)) << "local values carry over";
    EXPECT_EQ(&EnsureRectTransform(object), &rect);
    EXPECT_TRUE(object.GetComponent<RectTransform>());

    SceneObject& copy = Instantiate(object);
    // The pointer form of the cast gives null for another type, so a wrong copy fails the check
    // and doesn't throw.
    EXPECT_NE(dynamic_cast<RectTransform*>(&copy.GetTransform()), nullptr)
        << "a copy keeps the transform type";
}

}  // namespace
}  // namespace engine
