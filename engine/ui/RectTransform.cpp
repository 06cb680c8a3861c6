/*
 * Derives a rectangle from its parent's rectangle and keeps the anchored position and the
 * inherited local position in agreement. Rect() asks the parent for its own Rect(), so sizes are
 * worked out up the chain on each call and not cached. Setters change a field between BeginChange,
 * which reads positions back through the subtree, and EndChange, which writes them out under the
 * new layout. The synced version and parent tell whether the transform has moved since the last
 * agreement.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectTransform);

engine::Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->Rect() : engine::Rect();
}

// Anchors 0.25 and 0.75 with pivot 0.5 give the fraction 0.5, so a parent starting at -100 and 200
// wide has its reference x at 0.
Vector2 RectTransform::AnchorReference() const {
    const engine::Rect parent = ParentRect();
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {parent.X + parent.Width * ax, parent.Y + parent.Height * ay};
}

// With anchors 0 and 1 in a parent 200 wide, a size delta of -20 gives a width of 180, and pivot
// 0.5 puts X at -90.
engine::Rect RectTransform::Rect() const {
    const engine::Rect parent = ParentRect();
    const float w = parent.Width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float h = parent.Height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::SyncFromTransform() const {
    // The parent is compared as well as the version, because the anchor reference is measured on
    // the parent's rectangle.
    if (Version() == _syncedVersion && Parent() == _syncedParent)
        return;
    const Vector3 local = LocalPosition();
    _anchoredPosition = Vector2{local.x, local.y} - AnchorReference();
    _syncedVersion = Version();
    _syncedParent = Parent();
}

void RectTransform::ApplyToTransform() {
    const Vector2 reference = AnchorReference();
    const Vector3 local = LocalPosition();
    SetLocalPosition({reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, local.z});
    // Recorded after the write, so that this write is not taken for a move made from outside.
    _syncedVersion = Version();
    _syncedParent = Parent();
}

void RectTransform::SyncTree() {
    SyncFromTransform();
    // A child without a rect transform ends the walk: rectangles below it see a parent of size
    // zero, so a change here does not affect their layout.
    for (Transform* child : Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child))
            rect->SyncTree();
    }
}

void RectTransform::ApplyTree() {
    ApplyToTransform();
    for (Transform* child : Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child))
            rect->ApplyTree();
    }
}

// Must run before the field changes, since positions are measured against the old layout. A child
// at local x 40, anchored to the right edge of a centred parent 100 wide, has the offset -10; when
// the parent grows to 200, EndChange moves it to 90. Read after the growth, the offset would be
// -60 and the child would stay at 40.
void RectTransform::BeginChange() {
    SyncTree();
}

void RectTransform::EndChange() {
    ApplyTree();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    BeginChange();
    _anchorMin = value;
    EndChange();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    BeginChange();
    _anchorMax = value;
    EndChange();
}

void RectTransform::SetPivot(Vector2 value) {
    BeginChange();
    _pivot = value;
    EndChange();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    BeginChange();
    _sizeDelta = value;
    EndChange();
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    BeginChange();
    _anchoredPosition = value;
    EndChange();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    BeginChange();
    // Keeps the upper-right corner: the size shrinks by the move of the lower-left corner.
    const Vector2 d = value - (_anchoredPosition - Vector2::Scale(_sizeDelta, _pivot));
    _sizeDelta -= d;
    // With size 100, pivot 0.5 and position 0, moving OffsetMin from -50 to -30 gives size 80 and
    // position 10, so the upper corner stays at 10 + 40 = 50.
    _anchoredPosition += Vector2::Scale(d, Vector2{1, 1} - _pivot);
    EndChange();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    BeginChange();
    // Keeps the lower-left corner: the size grows by the move of the upper-right corner.
    const Vector2 d = value - (_anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot));
    _sizeDelta += d;
    _anchoredPosition += Vector2::Scale(d, _pivot);
    EndChange();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const engine::Rect r = Rect();
    const Matrix4x4 toWorld = LocalToWorldMatrix();
    corners[0] = toWorld.MultiplyPoint({r.XMin(), r.YMin(), 0});
    corners[1] = toWorld.MultiplyPoint({r.XMin(), r.YMax(), 0});
    corners[2] = toWorld.MultiplyPoint({r.XMax(), r.YMax(), 0});
    corners[3] = toWorld.MultiplyPoint({r.XMax(), r.YMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    const Vector3 local = InverseTransformPoint(world);
    return Rect().Contains({local.x, local.y});
}

void RectTransform::VisitFields(FieldVisitor& visitor) {
    Transform::VisitFields(visitor);
    SyncFromTransform();
    visitor("AnchorMin", _anchorMin);
    visitor("AnchorMax", _anchorMax);
    visitor("Pivot", _pivot);
    visitor("SizeDelta", _sizeDelta);
    visitor("AnchoredPosition", _anchoredPosition);
    // After loading, the anchored position just read decides the local x and y; the local z is
    // kept.
    if (visitor.IsLoading())
        ApplyToTransform();
}

}  // namespace engine
