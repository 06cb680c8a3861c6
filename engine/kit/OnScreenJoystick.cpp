/*
 * Turns the events of one pointer into a direction and a handle position. A press stores the
 * pointer's id, and drags and the release act only when their id matches it. Press and drags both
 * go through Follow, which sets the direction first, since the handle is placed from it.
 */
#include "engine/kit/OnScreenJoystick.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::kit {

ENGINE_REGISTER_TYPE(OnScreenJoystick);

void OnScreenJoystick::OnPointerDown(const UIPointerEvent& event) {
    if (IsHeld())
        return;
    _pointerId = event.PointerId;
    Follow(event.Position);
}

void OnScreenJoystick::OnDrag(const UIPointerEvent& event) {
    if (event.PointerId == _pointerId)
        Follow(event.Position);
}

void OnScreenJoystick::OnPointerUp(const UIPointerEvent& event) {
    if (event.PointerId == _pointerId)
        Release();
}

void OnScreenJoystick::Follow(Vector2 screenPoint) {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect || !(Radius > 0))
        return;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const float width = rect->Rect().Width;
    const float screenWidth = corners[2].x - corners[0].x;
    if (!(width > 0) || !(screenWidth > 0))
        return;
    // Screen pixels to the background's own units, from its centre.
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // For a background 200 units wide that covers 400 pixels, with Radius 100, a pointer 100
    // pixels right of the centre gives 100 * 0.5 / 100 = 0.5.
    Vector2 offset = (screenPoint - centre) * (width / screenWidth) / Radius;
    const float length = offset.Length();
    // Past the rim only the length is cut: (3, 4) becomes (0.6, 0.8).
    if (length > 1)
        offset = offset / length;
    _direction = offset;
    PlaceHandle();
}

void OnScreenJoystick::Release() {
    _pointerId = -1;
    _direction = Vector2{};
    PlaceHandle();
}

void OnScreenJoystick::PlaceHandle() {
    if (Handle)
        Handle->SetAnchoredPosition(_direction * Radius);
}

void OnScreenJoystick::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Handle", Handle);
    v("Radius", Radius);
}

}  // namespace engine::kit
