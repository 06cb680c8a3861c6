#pragma once
// The runtime's pointer input. Device input (SdlInput) and scripted input (tests, the headless
// runner) queue events here; the frame's Input phase (after the physics steps, before the frame
// steps) dispatches them in order:
//   1. a Down picks the closest enabled non-trigger hit shape under the point, seen from the main
//      camera (Physics::PickShape), and every enabled component of that shape's object gets
//      OnShapePointerDown, once per press;
//   2. then the pointer handlers (the UI event system, the runner's trace) see the event, in the
//      order they were added.
// With multi-touch off (Runtime::MultiTouchEnabled) one pointer is reported at a time: a pointer
// that goes down while another is down is not reported at all, nor are its moves and release.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/core/Signal.h"
#include "engine/input/PointerEvent.h"

namespace engine {

/// Priorities of the engine's raycasters: higher sees a press first.
namespace RaycastPriority {
inline constexpr int UserInterface = 200;  // the UI event system
inline constexpr int Physics = 100;        // the hit-shape picker
}  // namespace RaycastPriority

class InputService : public RuntimeService {
public:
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

    // --- Handlers -------------------------------------------------------------------------------
    /// `raycaster` sees reported pointer events. A Down goes to the raycasters highest priority
    /// first (equal priorities: the order added) until one returns true, which consumes it. Move
    /// and Up go to every raycaster (each tracks its own presses); their return value is ignored.
    /// Runs inside a guard: a throwing raycaster is logged and counts as not consuming.
    [[nodiscard]] Connection AddRaycaster(int priority, std::function<bool(const PointerEvent&)> raycaster);
    /// Observers (the runner's trace) see every reported event after the raycasters. A handler
    /// that throws is logged; the others still run.
    [[nodiscard]] Connection AddPointerHandler(std::function<void(const PointerEvent&)> handler);

    /// Whether a reported pointer is down now (between its dispatched press and release).
    bool IsPointerDown(int pointerId = 0) const { return _down.contains(pointerId); }

    void Tick(FramePhase phase, float deltaTime) override;

private:
    void Dispatch(PointerEvent event);
    bool Report(const PointerEvent& event);

    std::vector<PointerEvent> _queue;        // for the next Input phase
    std::vector<PointerEvent> _nextFrame;    // for the Input phase after it
    std::vector<PointerEvent> _dispatching;  // this Input phase's, while they are dispatched
    std::set<int> _down;
    // Raycasters (sorted by descending priority, the order added among equals) and observers,
    // in one list each; connections remove their entry by id.
    struct Entry {
        uint64_t Id;
        int Priority;
        std::function<bool(const PointerEvent&)> Raycast;
        std::function<void(const PointerEvent&)> Observe;
    };
    struct EntryList final : detail::SlotListBase {
        std::vector<Entry> Entries;
        void Disconnect(uint64_t id) override;
        bool IsConnected(uint64_t id) const override;
    };
    Connection Add(const std::shared_ptr<EntryList>& list, Entry entry);

    std::shared_ptr<EntryList> _raycasters = std::make_shared<EntryList>();
    std::shared_ptr<EntryList> _handlers = std::make_shared<EntryList>();
    std::vector<Entry> _raycastersRun, _handlersRun;  // the copies one event walks
    uint64_t _nextId = 1;
};

}  // namespace engine
