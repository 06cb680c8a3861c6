#pragma once
// The UI event system's handler interfaces. A component implements the ones it wants; the event
// system finds a handler by walking up the hierarchy from the object under the pointer, taking the
// first active and enabled component that implements the interface.
//
// Order for one press: OnPointerDown when the pointer goes down on a raycast target; OnBeginDrag
// and then OnDrag for each move once the pointer has moved DragThreshold pixels; on release
// OnPointerUp (to the object that took the down), then OnPointerClick (to the press target, only
// when the pointer is still over it), then OnEndDrag.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

/// One pointer, as the UI handlers see it. Positions are screen pixels from the bottom-left.
struct UIPointerEvent {
    int PointerId = 0;
    Vector2 Position;
    Vector2 PressPosition;
    /// The move since the previous event of this pointer (drags).
    Vector2 Delta;
    /// The object that took the press (the down handler, failing that the click handler); none
    /// before a press or when nothing took it.
    Ref<SceneObject> PressTarget;
    /// Mouse and touches are all the primary button.
    bool IsPrimary() const { return true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const UIPointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const UIPointerEvent& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const UIPointerEvent& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const UIPointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const UIPointerEvent& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const UIPointerEvent& event) = 0;
};

/// Submit (the confirm key or button of a focused element).
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

}  // namespace engine
