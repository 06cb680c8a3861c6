#pragma once
// Feeds an event trace (docs/trace.md) from the running game: log lines, sounds, pointer-downs,
// UI clicks, active changes, destruction requests and what the application-event relay passes on. Headless
// and windowed runs share it. It listens from construction until destruction; construct it after
// the runtime (it listens to the runtime's input service) and destroy it before.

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
    int _logSink = 0, _soundListener = 0;
    engine::Connection _pointerHandler;
    engine::Connection _clickObserver;
    engine::Delegate<void(engine::SceneObject&, bool)>::Handle _activeObserver = 0;
    engine::Delegate<void(engine::SceneObject&)>::Handle _destroyObserver = 0;
    engine::Delegate<void(bool)>::Handle _pauseObserver = 0, _focusObserver = 0;
    engine::Delegate<void()>::Handle _quitObserver = 0;
};
