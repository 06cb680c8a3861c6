/*
 * Queues pointer events and hands them out once per frame. The press, move, release and tap calls
 * put events in the queues, and Tick drains one batch in each Input phase. Report checks every
 * event against the set of pointers that are down and updates that set; what it lets through goes
 * to the raycasters first and the handlers second.
 */
#include "engine/input/InputService.h"

#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/input/detail/RaycasterList.h"

namespace engine {
namespace {

struct StandardRaycaster {
    int Priority;
    InputService::Raycaster Function;
};

// Filled during static initialisation only, then read by every input service.
std::vector<StandardRaycaster>& StandardRaycasters() {
    static std::vector<StandardRaycaster> raycasters;
    return raycasters;
}

}  // namespace

InputService::InputService() : _raycasters(std::make_shared<detail::RaycasterList>()) {
    for (const StandardRaycaster& standard : StandardRaycasters())
        _standard.push_back(AddRaycaster(standard.Priority, standard.Function));
}

InputService::~InputService() = default;

InputService& InputService::Current() {
    return Runtime::Current().Service<InputService>();
}

bool InputService::RegisterStandardRaycaster(int priority, Raycaster raycaster) {
    StandardRaycasters().push_back({priority, std::move(raycaster)});
    return true;
}

void InputService::PressAt(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Down, screenPixels, pointerId});
}

void InputService::MoveTo(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Move, screenPixels, pointerId});
}

void InputService::ReleaseAt(Vector2 screenPixels, int pointerId) {
    Submit({PointerPhase::Up, screenPixels, pointerId});
}

void InputService::TapAt(Vector2 screenPixels, int pointerId) {
    PressAt(screenPixels, pointerId);
    // The release skips the coming Input phase, so the pointer counts as down for one whole frame.
    _nextFrame.push_back({PointerPhase::Up, screenPixels, pointerId});
}

void InputService::TapAtWorldPoint(Vector3 worldPoint, int pointerId) {
    const Vector3 screen = Camera::Main()->WorldToScreenPoint(worldPoint);
    TapAt({screen.x, screen.y}, pointerId);
}

void InputService::Submit(PointerEvent event) {
    _queue.push_back(event);
}

Connection InputService::AddRaycaster(int priority, Raycaster raycaster) {
    const uint64_t id = _raycasters->Add(priority, std::move(raycaster));
    // The connection refers to the list weakly, so holding one does not keep the list alive after
    // the service has gone.
    return Connection(std::weak_ptr<detail::SlotListBase>(_raycasters), id);
}

Connection InputService::AddPointerHandler(std::function<void(const PointerEvent&)> handler) {
    return _handlers.Connect([handler = std::move(handler)](const PointerEvent& event) {
        Guarded("Pointer handler", [&] { handler(event); });
    });
}

void InputService::Tick(FramePhase phase, float /*deltaTime*/) {
    if (phase != FramePhase::Input)
        return;
    // Events queued while these are dispatched wait for the next Input phase. The three lists
    // trade places instead of being replaced, so each keeps its storage: a moving finger
    // allocates nothing.
    std::swap(_dispatching, _queue);
    // Taking a tap as the example: _dispatching now has the Down, _queue the Up for the next Input
    // phase, and _nextFrame the empty vector that _dispatching held before.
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
            // Refusing here also leaves the pointer out of _down. If pointer 1 is down and pointer
            // 2 follows, the later Move and Up of 2 fail their lookups and are dropped too.
            if (!_down.empty() && !Runtime::Current().MultiTouchEnabled())
                return false;
            _down.insert(event.PointerId);
            return true;
        case PointerPhase::Move:
            return _down.contains(event.PointerId);
        case PointerPhase::Up:
            // The erase count is 1 just for a pointer that was down, so a second release is not
            // reported.
            return _down.erase(event.PointerId) > 0;
    }
    return false;
}

void InputService::Dispatch(const PointerEvent& event) {
    // Report has already changed _down, so during a release IsPointerDown returns false for that
    // pointer.
    if (!Report(event))
        return;
    _raycasters->Dispatch(event);
    _handlers.Emit(event);
}

}  // namespace engine
