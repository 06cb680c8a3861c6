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

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/input/PointerEvent.h"

namespace engine {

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
    /// `handler` sees every reported event after the hit-shape dispatch. Returns an id for
    /// RemovePointerHandler. A handler that throws is logged; the others still run.
    int AddPointerHandler(std::function<void(const PointerEvent&)> handler);
    void RemovePointerHandler(int id);

    /// Whether a reported pointer is down now (between its dispatched press and release).
    bool IsPointerDown(int pointerId = 0) const { return _down.contains(pointerId); }

    void Tick(FramePhase phase, float deltaTime) override;

private:
    void Dispatch(PointerEvent event);
    bool Report(const PointerEvent& event);

    std::vector<PointerEvent> _queue;      // for the next Input phase
    std::vector<PointerEvent> _nextFrame;  // for the Input phase after it
    std::set<int> _down;
    std::vector<std::pair<int, std::function<void(const PointerEvent&)>>> _handlers;
    int _nextHandler = 1;
};

}  // namespace engine
