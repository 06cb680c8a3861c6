#include "engine/input/InputService.h"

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

int InputService::AddPointerHandler(std::function<void(const PointerEvent&)> handler) {
    const int id = _nextHandler++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void InputService::RemovePointerHandler(int id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

void InputService::Tick(FramePhase phase, float /*deltaTime*/) {
    if (phase != FramePhase::Input)
        return;
    // Events queued while these are dispatched wait for the next Input phase.
    auto events = std::exchange(_queue, std::exchange(_nextFrame, {}));
    for (PointerEvent& event : events)
        Dispatch(std::move(event));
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
    if (event.Phase == PointerPhase::Down) {
        Guarded("Pointer-down on hit shapes", [&] {
            event.Shape = Physics::PickShape(event.Position);
            if (event.Shape)
                event.Shape->Owner().SendShapePointerDown();
        });
    }
    // A handler may add or remove handlers while it runs, so walk a copy.
    const auto handlers = _handlers;
    for (const auto& entry : handlers) {
        Guarded("Pointer handler", [&] { entry.second(event); });
    }
}

}  // namespace engine
