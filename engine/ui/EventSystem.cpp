/*
 * Turns raw pointer events into handler calls on scene objects. OnPointer splits them by phase:
 * OnDown raycasts and records a Press for the pointer id, OnMove updates that record and starts or
 * continues a drag, and OnUp takes it off the list and delivers up, click and end-drag. Move and
 * up events without a recorded press are ignored, so a gesture that began off the UI stays off it.
 * The canvas list feeds the raycasts, which run at press and again at release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The callback captures this. _raycaster is the last member declared, so it is built after the
// lists the callback uses and destroyed before them.
EventSystem::EventSystem()
    : _raycaster(InputService::Current().AddRaycaster(
          RaycastPriority::UserInterface, [this](const PointerEvent& event) { return OnPointer(event); })) {
    _presses.reserve(4);
    _canvases.reserve(8);
    _sorted.reserve(8);
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
    return Runtime::Current().Service<EventSystem>();
}

// A canvas already listed keeps its place. The place matters: among equal orders the later one is
// hit first, so removing and adding a canvas again moves it in front of its equals.
void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::ranges::find(_canvases, &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

// The list holds raw pointers, so a canvas must be removed before it is destroyed. Removing one
// that is not listed does nothing.
void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    // Canvases draw by ascending sorting order, then in the order they were listed; the topmost is
    // hit first. An insertion sort into kept storage: a raycast allocates nothing.
    _sorted.assign(_canvases.begin(), _canvases.end());
    for (size_t i = 1; i < _sorted.size(); ++i) {
        // The strict comparison keeps equal orders in listing order. Orders 5, 0, 5 become 0,
        // first 5, second 5, and the backward walk below then tries the second 5 first.
        for (size_t j = i; j > 0 && _sorted[j - 1]->Order > _sorted[j]->Order; --j)
            std::swap(_sorted[j - 1], _sorted[j]);
    }
    for (auto it = _sorted.rbegin(); it != _sorted.rend(); ++it) {
        const Canvas& canvas = **it;
        // A nested canvas is skipped here because the walk down from its root canvas reaches its
        // graphics anyway; starting from it too would test them out of draw order.
        if (!canvas.IsActiveAndEnabled() || !canvas.IsRootCanvas())
            continue;
        if (Graphic* hit = RaycastIn(canvas.GetTransform(), canvas, screenPoint))
            return hit;
    }
    return nullptr;
}

// Searches in reverse draw order: the last child's subtree first, the object's own graphics after
// its children. An inactive object or one awaiting destruction hides its whole subtree.
Graphic* EventSystem::RaycastIn(Transform& node, const Canvas& canvas, Vector2 screenPoint) {
    SceneObject& object = node.Owner();
    if (!object.ActiveSelf() || object.IsDestroyRequested())
        return nullptr;
    const std::vector<Transform*>& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = RaycastIn(**it, canvas, screenPoint))
            return hit;
    }
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = dynamic_cast<Graphic*>(it->get());
        if (!graphic || !graphic->IsAlive())
            continue;
        // An empty camera makes Graphic::Raycast read the rectangle in screen pixels, so it is
        // filled in just for canvases that are not overlays.
        Ref<Camera> camera;
        if (canvas.RenderMode != CanvasRenderMode::ScreenSpaceOverlay)
            camera = canvas.WorldCamera ? canvas.WorldCamera : Camera::Main();
        // A graphic that a canvas group blocks does not end the search; whatever lies beneath it
        // can still be hit.
        if (graphic->Raycast(screenPoint, camera) && CanvasGroup::AllowsRaycasts(object))
            return graphic;
    }
    return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
    for (Press& press : _presses) {
        if (press.PointerId == pointerId)
            return &press;
    }
    return nullptr;
}

// Only a press can be claimed. Moves and releases return false even while the UI holds the
// pointer.
bool EventSystem::OnPointer(const PointerEvent& event) {
    switch (event.Phase) {
        case PointerPhase::Down:
            return OnDown(event);
        case PointerPhase::Move:
            OnMove(event);
            return false;
        case PointerPhase::Up:
            OnUp(event);
            return false;
    }
    return false;
}

bool EventSystem::OnDown(const PointerEvent& event) {
    // Drops a press whose release did not arrive, so that one pointer id has at most one record,
    // as FindPress expects.
    std::erase_if(_presses, [&](const Press& p) { return p.PointerId == event.PointerId; });
    Graphic* hit = RaycastTopmost(event.Position);
    if (!hit)
        return false;
    SceneObject* hitObject = &hit->Owner();
    Press& press = _presses.emplace_back();
    press.PointerId = event.PointerId;
    press.Data.PointerId = event.PointerId;
    press.Data.Position = event.Position;
    press.Data.PressPosition = event.Position;
    // The handler interfaces do not derive from Component, so a cross cast is needed to reach the
    // owning object.
    if (auto* down = FindHandler<IPointerDownHandler>(hitObject)) {
        auto& component = dynamic_cast<Component&>(*down);
        press.DownTarget = Ref<SceneObject>(component.Owner());
        press.Data.PressTarget = press.DownTarget;
        Guarded(component.Owner().Name(), [&] { down->OnPointerDown(press.Data); });
    } else if (auto* click = FindHandler<IPointerClickHandler>(hitObject)) {
        press.Data.PressTarget = Ref<SceneObject>(dynamic_cast<Component&>(*click).Owner());
    }
    // Looked up separately from the down handler, so the two may differ: a button inside a
    // draggable list takes the press while the list takes the drag.
    if (auto* drag = FindHandler<IDragHandler>(hitObject))
        press.DragTarget = Ref<SceneObject>(dynamic_cast<Component&>(*drag).Owner());
    // The press counts as taken even when no handler was found, so a plain graphic still covers
    // what lies beneath.
    return true;
}

void EventSystem::OnMove(const PointerEvent& event) {
    Press* press = FindPress(event.PointerId);
    if (!press)
        return;
    // Must come before Position is overwritten, since the delta is measured from the previous
    // event.
    press->Data.Delta = event.Position - press->Data.Position;
    press->Data.Position = event.Position;
    if (!press->DragTarget)
        return;
    SceneObject& target = *press->DragTarget;
    if (!press->Dragging) {
        // Measures the straight distance from the press point, not the path travelled. From (100,
        // 100), a move to (106, 108) is exactly 10 pixels and begins the drag; (106, 107) is about
        // 9.2 and does not.
        if ((event.Position - press->Data.PressPosition).Length() < DragThreshold)
            return;
        press->Dragging = true;
        if (auto* begin = FindHandler<IBeginDragHandler>(&target))
            Guarded(target.Name(), [&] { begin->OnBeginDrag(press->Data); });
    }
    // Checked again because OnBeginDrag may have destroyed the target. Otherwise the move that
    // begins the drag also delivers the first OnDrag.
    if (!press->DragTarget)
        return;
    if (auto* drag = FindHandler<IDragHandler>(&target))
        Guarded(target.Name(), [&] { drag->OnDrag(press->Data); });
}

void EventSystem::OnUp(const PointerEvent& event) {
    Press* found = FindPress(event.PointerId);
    if (!found)
        return;
    // Handlers below may press again or destroy objects: work on a copy taken off the list.
    Press press = std::move(*found);
    std::erase_if(_presses, [&](const Press& p) { return p.PointerId == event.PointerId; });
    press.Data.Delta = event.Position - press.Data.Position;
    press.Data.Position = event.Position;
    if (press.DownTarget) {
        if (auto* up = FindHandler<IPointerUpHandler>(press.DownTarget.Raw()))
            Guarded(press.DownTarget->Name(), [&] { up->OnPointerUp(press.Data); });
    }
    if (press.Data.PressTarget) {
        // Raycast after OnPointerUp, so the click sees any change that handler made to the scene.
        Graphic* hit = RaycastTopmost(event.Position);
        IPointerClickHandler* click = hit ? FindHandler<IPointerClickHandler>(&hit->Owner()) : nullptr;
        if (click) {
            SceneObject& owner = dynamic_cast<Component&>(*click).Owner();
            // Compares objects, not components: sliding from one button to another before release
            // clicks neither.
            if (&owner == press.Data.PressTarget.Raw()) {
                // Held across the handler so that Clicked is not emitted for an object the click
                // destroyed.
                Ref<SceneObject> clicked(owner);
                Guarded(owner.Name(), [&] { click->OnPointerClick(press.Data); });
                if (clicked)
                    Guarded("UI click observers", [&] { Clicked.Emit(*clicked); });
            }
        }
    }
    // Runs after the click, and having dragged does not suppress the click.
    if (press.Dragging && press.DragTarget) {
        if (auto* end = FindHandler<IEndDragHandler>(press.DragTarget.Raw()))
            Guarded(press.DragTarget->Name(), [&] { end->OnEndDrag(press.Data); });
    }
}

}  // namespace engine
