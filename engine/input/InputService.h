#pragma once
// The runtime's pointer input. Device input (SdlInput) and scripted input (tests, the headless
// runner) queue events here; the frame's Input phase (after the physics steps, before the frame
// steps) dispatches them in order:
//   1. the raycasters: a Down goes to them highest priority first until one consumes it (the UI
//      event system, then the hit-shape picker); Move and Up go to every raycaster;
//   2. then the pointer handlers (the runner's trace) see the event, in the order they were added.
// Input knows no raycaster itself: modules above it add theirs (RaycastPriority). A module whose
// raycaster every runtime needs registers it as a standard raycaster, which each input service
// adds when it is created.
// With multi-touch off (Runtime::MultiTouchEnabled) one pointer is reported at a time: a pointer
// that goes down while another is down is not reported at all, nor are its moves and release.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/core/Signal.h"
#include "engine/input/PointerEvent.h"

namespace engine {

/// Priorities of the engine's raycasters: higher sees a press first.
namespace RaycastPriority {
inline constexpr int UserInterface = 200;  // the UI event system
inline constexpr int Physics =
    100;  // the hit-shape picker (closest non-trigger hit shape from the main camera)
}  // namespace RaycastPriority

namespace detail {
class RaycasterList;
}

class InputService : public RuntimeService {
public:
    using Raycaster = std::function<bool(const PointerEvent&)>;

    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    /// The current runtime's input service (created on first use).
    static InputService& Current();

    // --- Queueing (dispatched in the next Input phase: this frame's when called before it) -------
    void PressAt(Vector2 screenPixels, int pointerId = 0);
    void MoveTo(Vector2 screenPixels, int pointerId = 0);
    void ReleaseAt(Vector2 screenPixels, int pointerId = 0);
    /// A short touch: the press is dispatched in the next Input phase and the release in the one
    /// after, as a finger that stays down for one frame. Tap once per frame and pointer: a second
    /// press of a pointer that is already down is dropped.
    void TapAt(Vector2 screenPixels, int pointerId = 0);
    /// Taps the screen point at which the main camera sees `worldPoint`. Throws
    /// MissingReferenceError when there is no main camera.
    void TapAtWorldPoint(Vector3 worldPoint, int pointerId = 0);
    void Submit(PointerEvent event);

    // --- Routing --------------------------------------------------------------------------------
    /// `raycaster` sees reported pointer events. A Down goes to the raycasters highest priority first
    /// (equal priorities: the order added) until one returns true, which consumes it. Move and Up go
    /// to every raycaster (each tracks its own presses); their return value is ignored. Runs inside
    /// a guard: a throwing raycaster is logged and counts as not consuming. A raycaster added while
    /// an event is dispatched sees events from the next one on.
    [[nodiscard]] Connection AddRaycaster(int priority, Raycaster raycaster);
    /// Observers (the runner's trace) see every reported event after the raycasters. One that
    /// throws is logged; the others still run.
    [[nodiscard]] Connection AddPointerHandler(std::function<void(const PointerEvent&)> handler);

    /// Registers a raycaster that every input service created from now on adds first. For static
    /// initialisation of the module that owns it (the list is then fixed for the process); returns
    /// true so that it can initialise a namespace-scope constant.
    static bool RegisterStandardRaycaster(int priority, Raycaster raycaster);

    /// Whether a reported pointer is down now (between its dispatched press and release).
    bool IsPointerDown(int pointerId = 0) const { return _down.contains(pointerId); }

    void Tick(FramePhase phase, float deltaTime) override;

private:
    void Dispatch(const PointerEvent& event);
    bool Report(const PointerEvent& event);

    std::vector<PointerEvent> _queue;        // for the next Input phase
    std::vector<PointerEvent> _nextFrame;    // for the Input phase after it
    std::vector<PointerEvent> _dispatching;  // this Input phase's, while they are dispatched
    std::set<int> _down;
    std::shared_ptr<detail::RaycasterList> _raycasters;
    Signal<const PointerEvent&> _handlers;
    std::vector<Connection> _standard;  // the standard raycasters' connections
};

}  // namespace engine
