#pragma once
// Feeds an event trace (docs/trace.md) from the running game: log lines, sounds, pointer-downs,
// UI clicks, active changes, destruction requests and what the application-event relay passes on.
// Headless and windowed runs share it. It listens from construction until destruction; construct it
// after the runtime (it listens to the runtime's services) and destroy it before.

#include <vector>

#include "EventTrace.h"
#include "engine/core/Delegate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"

namespace engine {
class SceneObject;
}

class TraceRecorder {
public:
    explicit TraceRecorder(EventTrace& trace);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    /// The same source, writing a "scene" line each time its scene has been built.
    static engine::SceneSource Traced(EventTrace& trace, engine::SceneSource source);

private:
    EventTrace& _trace;
    std::vector<engine::Connection> _connections;
    engine::SceneObject* _pressed = nullptr;  // what the press being dispatched picked
    // The relay's static delegates hand out handles, not connections.
    engine::Delegate<void(bool)>::Handle _pauseObserver = 0, _focusObserver = 0;
    engine::Delegate<void()>::Handle _quitObserver = 0;
};
