#pragma once
// The hit-shape picker: the standard raycaster at RaycastPriority::Physics. A press that no higher
// raycaster consumed picks the closest enabled non-trigger hit shape under the point, seen from the
// main camera (Physics::PickShape); every enabled component of that shape's object gets
// OnShapePointerDown, once per press, and the press is consumed. A press on no shape passes on.
// Every input service gets the picker when it is created; it lives here because only a module
// above both input and physics may join them.

#include "engine/core/RuntimeService.h"
#include "engine/core/Signal.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class SceneObject;

class PhysicsPicker : public RuntimeService {
public:
    /// The current runtime's picker (created on first use).
    static PhysicsPicker& Current();

    /// After a press has reached the components of the object it picked. The object may have been
    /// destroyed by its own pointer-down step; its memory stays until the end of the frame.
    Signal<SceneObject&> ShapePressed;

    /// The raycaster: true when `event` is a press that picked a hit shape.
    bool Pick(const PointerEvent& event);
};

}  // namespace engine
