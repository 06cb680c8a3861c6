#pragma once
// engine::RectTransform: the transform of UI objects. It places a rectangle relative to its
// parent's rectangle:
//   - the anchors (AnchorMin, AnchorMax: fractions of the parent rectangle) mark a reference area;
//   - SizeDelta is the rectangle's size beyond that area (its whole size when the anchors meet);
//   - Pivot (fractions of the rectangle) is the point the transform's position stands on;
//   - AnchoredPosition is the pivot's offset from the anchor reference point (the anchors
//     interpolated by the pivot).
// The local position is kept in step: setting any of these moves the transform, and a position
// written through Transform (SetPosition, SetLocalPosition) shows in AnchoredPosition. When a
// rectangle changes size, its children are laid out again at once.
//
// OffsetMin and OffsetMax are derived: the lower-left and upper-right corners relative to the
// lower-left and upper-right anchors. Setting OffsetMin keeps the upper-right corner fixed, and
// setting OffsetMax keeps the lower-left corner fixed.
//
// A parent without a rect transform counts as a rectangle of size zero at its origin.
// Create UI objects with engine::CreateUIObject (UIObjects.h), which gives them a RectTransform.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    ENGINE_OBJECT_TYPE(RectTransform)

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 value);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);

    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);

    /// The rectangle in local space: minimum corner at -Pivot * size.
    engine::Rect Rect() const;
    /// The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// Whether a world point, taken into local space (ignoring depth), lies in Rect().
    bool ContainsWorldPoint(Vector3 world) const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    engine::Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Reads a position written through Transform into the anchored position.
    void SyncFromTransform() const;
    // Writes the anchored position into the local position.
    void ApplyToTransform();
    // Around a change of this rectangle: children capture their positions first, then follow.
    void BeginChange();
    void EndChange();
    void SyncTree();
    void ApplyTree();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition;
    mutable unsigned _syncedVersion = 0;
    mutable const Transform* _syncedParent = nullptr;
};

}  // namespace engine
