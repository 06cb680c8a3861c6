#include "engine/input/InputService.h"

#include <algorithm>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace engine {

InputService& InputService::Current() {
    return Runtime::Current().Service<InputService>();
}

void InputService::PressAt(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Down, screenPixels, pointerId, {}});
}

void InputService::MoveTo(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Move, screenPixels, pointerId, {}});
}

void InputService::ReleaseAt(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Up, screenPixels, pointerId, {}});
}

void InputService::TapAt(Vector2 screenPixels, int pointerId) {
    PressAt(screenPixels, pointerId);
    _nextFrame.push_back({PointerPhase::Up, screenPixels, pointerId, {}});
}

void InputService::TapAtWorldPoint(Vector3 worldPoint, int pointerId) {
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(worldPoint);
    TapAt({screen.x, screen.y}, pointerId);
}

void InputService::Submit(PointerEvent event) {
    event.Shape = {};
    _queue.push_back(std::move(event));
}

void InputService::EntryList::Disconnect(uint64_t id) {
    std::erase_if(Entries, [id](const Entry& entry) { return entry.Id == id; });
}

bool InputService::EntryList::IsConnected(uint64_t id) const {
    return std::ranges::any_of(Entries, [id](const Entry& entry) { return entry.Id == id; });
}

Connection InputService::Add(const std::shared_ptr<EntryList>& list, Entry entry) {
    entry.Id = _nextId++;
    const uint64_t id = entry.Id;
    const auto after = std::ranges::find_if(
        list->Entries, [&](const Entry& other) { return other.Priority < entry.Priority; });
    list->Entries.insert(after, std::move(entry));
    return Connection(std::weak_ptr<detail::SlotListBase>(list), id);
}

Connection InputService::AddRaycaster(int priority, std::function<bool(const PointerEvent&)> raycaster) {
    return Add(_raycasters, Entry{0, priority, std::move(raycaster), {}});
}

Connection InputService::AddPointerHandler(std::function<void(const PointerEvent&)> handler) {
    return Add(_handlers, Entry{0, 0, {}, std::move(handler)});
}

void InputService::Tick(FramePhase phase, float /*deltaTime*/) {
    if (phase != FramePhase::Input)
        return;
    // Events queued while these are dispatched wait for the next Input phase. The three lists
    // trade places instead of being replaced, so each keeps its storage: a moving finger
    // allocates nothing.
    std::swap(_dispatching, _queue);
    std::swap(_queue, _nextFrame);
    for (const PointerEvent& event : _dispatching)
        Dispatch(event);
    _dispatching.clear();
}

bool InputService::Report(const PointerEvent& event) {
    switch (event.Phase) {
        case PointerPhase::Down:
            if (_down.contains(event.PointerId))
                return false;
            if (!_down.empty() && !Runtime::Current().MultiTouchEnabled())
                return false;
            _down.insert(event.PointerId);
            return true;
        case PointerPhase::Move:
            return _down.contains(event.PointerId);
        case PointerPhase::Up:
            return _down.erase(event.PointerId) > 0;
    }
    return false;
}

void InputService::Dispatch(PointerEvent event) {
    if (!Report(event))
        return;
    // Entries may be added or removed while they run, so walk copies (kept, with their storage).
    bool consumed = false;
    _raycastersRun = _raycasters->Entries;
    for (const Entry& entry : _raycastersRun) {
        bool took = false;
        Guarded("Pointer raycaster", [&] { took = entry.Raycast(event); });
        if (took && event.Phase == PointerPhase::Down) {
            consumed = true;
            break;
        }
    }
    if (event.Phase == PointerPhase::Down && !consumed) {
        Guarded("Pointer-down on hit shapes", [&] {
            event.Shape = Physics::PickShape(event.Position);
            if (event.Shape)
                event.Shape->Owner().SendShapePointerDown();
        });
    }
    _handlersRun = _handlers->Entries;
    for (const Entry& entry : _handlersRun)
        Guarded("Pointer handler", [&] { entry.Observe(event); });
}

}  // namespace engine
