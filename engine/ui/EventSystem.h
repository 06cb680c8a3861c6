#pragma once
// engine::EventSystem: the runtime's UI event system (a runtime service, created with the first
// enabled canvas). It registers with the input service at RaycastPriority::UserInterface and turns
// pointer events (mouse and every touch id) into UI events (EventHandlers.h):
//   - Down: a UI raycast at the point; when a graphic is hit the press is taken (returns true, so
//     the hit-shape picker beneath does not see it), the down handler above the hit object gets
//     OnPointerDown, and the press target is that handler's object or, failing one, the click
//     handler's.
//   - Move: drags of the pressed pointer (begin once past DragThreshold pixels, then every move).
//   - Up: OnPointerUp to the down handler, OnPointerClick to the press target when the click
//     handler above the object now under the pointer is that same object, then OnEndDrag.
// Each handler call runs in a guard: a throw is logged and the rest of the event goes on.
//
// The UI raycast: graphics that are raycast targets, active and enabled, whose rectangle holds the
// point (overlay canvases in screen pixels; camera and world canvases through their camera), that
// no canvas group above blocks, and whose raycast filter accepts the point. The topmost in draw
// order wins: canvases by descending sorting order, and within one the last drawn first.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class Graphic;
class Transform;
struct PointerEvent;

class EventSystem : public RuntimeService {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current runtime's event system (created on first use).
    static EventSystem& Current();

    /// Pixels a pressed pointer moves before a drag begins.
    static constexpr float DragThreshold = 10;

    /// The topmost graphic that a UI raycast hits at `screenPoint`, or nullptr.
    Graphic* RaycastTopmost(Vector2 screenPoint) const;

    /// Emitted after an object's click handler ran for a pointer click (the runner's trace).
    Signal<SceneObject&> Clicked;

    /// Canvases register while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// The component of type Handler on `object` or the nearest ancestor that has one (active and
    /// enabled), or nullptr.
    template <class Handler>
    static Handler* FindHandler(SceneObject* object);

private:
    struct Press {
        int PointerId = 0;
        UIPointerEvent Data;
        Ref<SceneObject> DownTarget;
        Ref<SceneObject> DragTarget;
        bool Dragging = false;
    };

    bool OnPointer(const PointerEvent& event);
    bool OnDown(const PointerEvent& event);
    void OnMove(const PointerEvent& event);
    void OnUp(const PointerEvent& event);
    Press* FindPress(int pointerId);
    static Graphic* RaycastIn(Transform& node, const Canvas& canvas, Vector2 screenPoint);

    std::vector<Canvas*> _canvases;
    mutable std::vector<const Canvas*> _sorted;  // scratch of RaycastTopmost
    std::vector<Press> _presses;
    Connection _raycaster;
};

template <class Handler>
Handler* EventSystem::FindHandler(SceneObject* object) {
    for (; object;
         object = object->GetTransform().Parent() ? &object->GetTransform().Parent()->Owner() : nullptr) {
        if (!object->ActiveInHierarchy())
            continue;
        for (const auto& component : object->Components()) {
            auto* handler = dynamic_cast<Handler*>(component.get());
            if (handler && component->IsActiveAndEnabled())
                return handler;
        }
    }
    return nullptr;
}

}  // namespace engine
