/*
 * Turns engine signals and application events into calls on one event trace. The constructor
 * subscribes a small lambda per event source, and these run as the game steps, while the
 * destructor ends the relay subscriptions by handle. Scene lines take another path: Traced wraps a
 * source's build function, so they need no recorder instance.
 */
#include "TraceRecorder.h"

#include <utility>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectEvents.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "engine/kit/PhysicsPicker.h"
#include "engine/ui/EventSystem.h"
#include "sdk-management/SDKLoadScene/ApplicationHandler.h"

TraceRecorder::TraceRecorder(EventTrace& trace) : _trace(trace) {
    _connections.push_back(
        engine::Log::AddSink([this](const engine::LogLine& line) { _trace.Log(line.Level, line.Text); }));
    _connections.push_back(engine::AudioManager::Current().AddPlayListener(
        [this](const engine::AudioPlayRecord& play) { _trace.Sound(play); }));
    // The picked object may have been destroyed by its own pointer step just now; its memory stays
    // until the end of the frame, and the trace names what took the press.
    _connections.push_back(engine::PhysicsPicker::Current().ShapePressed.Connect(
        [this](engine::SceneObject& object) { _pressed = &object; }));
    _connections.push_back(
        engine::InputService::Current().AddPointerHandler([this](const engine::PointerEvent& e) {
            // A press reaches the recorder in two parts: ShapePressed stores the object, then this
            // handler uses it, so the pick has to come first. Taking and clearing it together
            // means a later press that picks nothing is traced with null, not with the previous
            // object.
            if (e.Phase == engine::PointerPhase::Down)
                _trace.PointerDown(std::exchange(_pressed, nullptr), e.Position);
        }));
    _connections.push_back(engine::EventSystem::Current().Clicked.Connect(
        [this](engine::SceneObject& object) { _trace.Click(object); }));
    _connections.push_back(engine::ObjectEvents::Current().ActiveChanged.Connect(
        [this](engine::SceneObject& object, bool value) { _trace.Active(object, value); }));
    _connections.push_back(engine::ObjectEvents::Current().DestroyRequested.Connect(
        [this](engine::SceneObject& object) { _trace.Destroy(object); }));
    _pauseObserver = ApplicationHandler::ApplicationPause.Add(
        [this](bool paused) { _trace.Application("pause", paused); });
    _focusObserver = ApplicationHandler::ApplicationFocus.Add(
        [this](bool focused) { _trace.Application("focus", focused); });
    _quitObserver =
        ApplicationHandler::ApplicationQuit.Add([this] { _trace.Application("quit", std::nullopt); });
}

TraceRecorder::~TraceRecorder() {
    // The relay's delegates are static and outlive the recorder, and their lambdas capture this,
    // so each handle has to be removed here.
    ApplicationHandler::ApplicationPause.Remove(_pauseObserver);
    ApplicationHandler::ApplicationFocus.Remove(_focusObserver);
    ApplicationHandler::ApplicationQuit.Remove(_quitObserver);
}

engine::SceneSource TraceRecorder::Traced(EventTrace& trace, engine::SceneSource source) {
    auto build = std::move(source.Build);
    // The trace is captured by reference and must outlive the returned source. Writing after the
    // build means that a build that throws leaves no scene line.
    source.Build = [&trace, build](engine::Scene& scene) {
        build(scene);
        trace.Scene(scene.BuildIndex(), scene.Name());
    };
    return source;
}
