#include "TraceRecorder.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectEvents.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "engine/ui/EventSystem.h"
#include "sdk-management/SDKLoadScene/ApplicationHandler.h"

TraceRecorder::TraceRecorder(EventTrace& trace) : _trace(trace) {
    _logSink =
        engine::Log::AddSink([this](const engine::LogLine& line) { _trace.Log(line.Level, line.Text); });
    _soundListener = engine::AudioManager::Current().AddPlayListener(
        [this](const engine::AudioPlayRecord& play) { _trace.Sound(play); });
    _pointerHandler =
        engine::InputService::Current().AddPointerHandler([this](const engine::PointerEvent& e) {
            // The shape's object may have been destroyed by its own pointer step just now; its
            // memory stays until the end of the frame, and the trace names what took the press.
            if (e.Phase == engine::PointerPhase::Down)
                _trace.PointerDown(e.Shape.Raw() ? &e.Shape.Raw()->Owner() : nullptr, e.Position);
        });
    _clickObserver = engine::EventSystem::Current().Clicked.Connect(
        [this](engine::SceneObject& object) { _trace.Click(object); });
    _activeObserver = engine::ObjectEvents::ActiveChanged.Add(
        [this](engine::SceneObject& object, bool value) { _trace.Active(object, value); });
    _destroyObserver = engine::ObjectEvents::DestroyRequested.Add(
        [this](engine::SceneObject& object) { _trace.Destroy(object); });
    _pauseObserver = ApplicationHandler::ApplicationPause.Add(
        [this](bool paused) { _trace.Application("pause", paused); });
    _focusObserver = ApplicationHandler::ApplicationFocus.Add(
        [this](bool focused) { _trace.Application("focus", focused); });
    _quitObserver =
        ApplicationHandler::ApplicationQuit.Add([this] { _trace.Application("quit", std::nullopt); });
}

TraceRecorder::~TraceRecorder() {
    engine::Log::RemoveSink(_logSink);
    engine::AudioManager::Current().RemovePlayListener(_soundListener);
    engine::ObjectEvents::ActiveChanged.Remove(_activeObserver);
    engine::ObjectEvents::DestroyRequested.Remove(_destroyObserver);
    ApplicationHandler::ApplicationPause.Remove(_pauseObserver);
    ApplicationHandler::ApplicationFocus.Remove(_focusObserver);
    ApplicationHandler::ApplicationQuit.Remove(_quitObserver);
}

engine::SceneSource TraceRecorder::Traced(EventTrace& trace, engine::SceneSource source) {
    auto build = std::move(source.Build);
    source.Build = [&trace, build](engine::Scene& scene) {
        build(scene);
        trace.Scene(scene.BuildIndex(), scene.Name());
    };
    return source;
}
