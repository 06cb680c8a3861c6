#pragma once
// engine::kit::OnScreenJoystick: a stick drawn on a UI canvas. The component sits on the
// background (a raycast-target graphic whose rectangle is the touch area); Handle is the knob, a
// child whose anchored position the stick sets. A press inside the background takes the stick
// for that pointer: the handle goes to the pointer, held within Radius of the background's
// centre, and follows every drag of that pointer. Direction() is the handle's offset over Radius,
// so each axis lies in -1..1 and its length is at most 1; (0, 0) and the handle back at the centre
// once the pointer is released or the stick is disabled. Other pointers are ignored while one
// holds it, so a second finger (on the stick or elsewhere) never moves it.
//
// Units: Radius is in the background's own rectangle units (canvas units); pointer positions are
// screen pixels, scaled through the background's world corners.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace engine::kit {

class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    ENGINE_OBJECT_TYPE(OnScreenJoystick)

    /// The knob, anchored and pivoted at the background's centre; optional (without one the stick
    /// still reports its direction).
    Ref<RectTransform> Handle;
    /// Farthest the handle goes from the centre, canvas units.
    float Radius = 100.0f;

    /// x to the right, y up; each in -1..1.
    Vector2 Direction() const { return _direction; }
    /// Whether a pointer holds the stick.
    bool IsHeld() const { return _pointerId >= 0; }

    void OnPointerDown(const UIPointerEvent& event) override;
    void OnDrag(const UIPointerEvent& event) override;
    void OnPointerUp(const UIPointerEvent& event) override;

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnDisable() override { Release(); }

private:
    void Follow(Vector2 screenPoint);
    void Release();
    void PlaceHandle();

    Vector2 _direction;
    int _pointerId = -1;  // the pointer that holds the stick, -1 when none
};

}  // namespace engine::kit
