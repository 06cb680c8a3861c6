#include "HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <utility>

#include "EventTrace.h"
#include "InputScript.h"
#include "StartScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "engine/kit/PhysicsPicker.h"
#include "engine/platform/Network.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"

namespace {

constexpr double Epsilon = 1e-9;

class Runner {
public:
    Runner(const RunOptions& options, std::ostream& traceOut) : _options(options), _trace(traceOut) {}
    ~Runner() { Detach(); }

    int Run() {
        if (!_options.InputFile.empty())
            _actions = LoadInputScript(_options.InputFile);
        _runtime.SetClockFollowsFrames(true);
        engine::Random::Seed(0);
        engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SceneSource start = PrepareScenes();
        Validate(start);
        if (!_options.ScreenshotDir.empty())
            AttachRenderer();
        Attach();
        if (_startIndex >= 0)
            _runtime.LoadScene(_startIndex);
        else
            _runtime.LoadScene(Traced(std::move(start)));
        return Loop();
    }

private:
    engine::SceneSource PrepareScenes() {
        std::string buildFile;
        const engine::BuildList builds = LoadGameBuildList(buildFile);
        std::vector<engine::SceneSource> sources;
        for (auto& source : builds.Sources())
            sources.push_back(Traced(std::move(source)));
        _runtime.SetBuildList(std::move(sources));
        StartScene start = ChooseStartScene(_options, builds, buildFile);
        _startIndex = start.BuildIndex;
        return std::move(start.Source);
    }

    // The start scene is built once into a scene that never runs, so a bad file ends the run with
    // one clear error before any frame.
    static void Validate(const engine::SceneSource& start) {
        auto trial = engine::Scene::CreateHolder(start.Name);
        start.Build(*trial);
    }

    engine::SceneSource Traced(engine::SceneSource source) {
        auto build = std::move(source.Build);
        source.Build = [this, build](engine::Scene& scene) {
            build(scene);
            _trace.Scene(scene.BuildIndex(), scene.Name());
        };
        return source;
    }

    void AttachRenderer() {
        std::filesystem::create_directories(_options.ScreenshotDir);
        std::string error;
        auto backend = engine::GlRenderBackend::CreateHeadless(&error);
        if (!backend)
            throw std::runtime_error("cannot draw screenshots: " + error);
        _runtime.Service<engine::RenderService>().SetBackend(std::move(backend));
    }

    void Attach() {
        _connections.push_back(
            engine::Log::AddSink([this](const engine::LogLine& line) { _trace.Log(line.Level, line.Text); }));
        _connections.push_back(engine::AudioManager::Current().AddPlayListener(
            [this](const engine::AudioPlayRecord& play) { _trace.Sound(play); }));
        // The picked object may have been destroyed by its own pointer step just now; its memory
        // stays until the end of the frame, and the trace names what took the press.
        _connections.push_back(engine::PhysicsPicker::Current().ShapePressed.Connect(
            [this](engine::SceneObject& object) { _pressed = &object; }));
        _connections.push_back(
            engine::InputService::Current().AddPointerHandler([this](const engine::PointerEvent& e) {
                if (e.Phase == engine::PointerPhase::Down)
                    _trace.PointerDown(std::exchange(_pressed, nullptr));
            }));
        _connections.push_back(engine::ObjectEvents::Current().ActiveChanged.Connect(
            [this](engine::SceneObject& object, bool value) { _trace.Active(object, value); }));
        _connections.push_back(engine::ObjectEvents::Current().DestroyRequested.Connect(
            [this](engine::SceneObject& object) { _trace.Destroy(object); }));
    }

    void Detach() {
        _connections.clear();
        engine::Network::SetReachabilityOverride(std::nullopt);
    }

    int Loop() {
        const double dt = _options.FrameDelta;
        int64_t frames = 0;
        size_t next = 0;
        std::string reason;
        int status = 0;
        // Device state given for t = 0 (reachability, time scale) holds from the first frame on,
        // so the start scene sees it in its first steps.
        std::vector<bool> done(_actions.size(), false);
        for (size_t i = 0; i < _actions.size() && _actions[i].Time <= Epsilon; ++i) {
            const auto kind = _actions[i].What;
            if (kind == InputAction::Kind::Reachability || kind == InputAction::Kind::TimeScale) {
                Apply(_actions[i]);
                done[i] = true;
            }
        }
        for (;;) {
            const double now = static_cast<double>(frames) * dt;
            _trace.SetTime(now);
            // Other actions act between frames, from the end of the first frame (the start scene
            // loads in it) on: t = 0 means "once the scene exists".
            bool quit = false;
            for (; frames > 0 && next < _actions.size() && _actions[next].Time <= now + Epsilon && !quit;
                 ++next) {
                if (!done[next])
                    quit = Apply(_actions[next]);
            }
            if (quit) {
                reason = "quit";
                break;
            }
            if (_options.Frames && frames >= *_options.Frames) {
                reason = "frames";
                break;
            }
            if (_options.Seconds && now >= *_options.Seconds - Epsilon) {
                reason = "seconds";
                status = _options.UntilScene ? 3 : 0;
                break;
            }
            if (!_options.Frames && !_options.Seconds && now >= DefaultTimeLimit - Epsilon) {
                reason = "time-limit";
                status = _options.UntilScene ? 3 : 0;
                break;
            }
            _trace.SetTime(static_cast<double>(frames + 1) * dt);
            _runtime.Step(static_cast<float>(dt));
            ++frames;
            if (_runtime.QuitRequested()) {
                reason = "quit";
                break;
            }
            if (_options.UntilScene && _runtime.ActiveScene().BuildIndex() == *_options.UntilScene) {
                reason = "until-scene";
                break;
            }
        }
        if (!_options.ScreenshotDir.empty())
            Screenshot("end");
        _trace.End(frames, reason);
        Detach();
        return status;
    }

    /// Applies one action; true for quit.
    bool Apply(const InputAction& action) {
        using Kind = InputAction::Kind;
        auto& input = engine::InputService::Current();
        switch (action.What) {
            case Kind::Tap:
            case Kind::Down:
            case Kind::Up: {
                engine::Vector2 point = action.Point;
                if (!action.Object.empty() && !ScreenPointOf(action.Object, point))
                    return false;
                if (action.What == Kind::Tap)
                    input.TapAt(point, action.Pointer);
                else if (action.What == Kind::Down)
                    input.PressAt(point, action.Pointer);
                else
                    input.ReleaseAt(point, action.Pointer);
                return false;
            }
            case Kind::Reachability:
                engine::Network::SetReachabilityOverride(action.Reachability);
                return false;
            case Kind::TimeScale:
                _runtime.SetTimeScale(action.Number);
                return false;
            case Kind::Pause:
                _runtime.SendApplicationPause(action.Flag);
                return false;
            case Kind::Focus:
                _runtime.SendApplicationFocus(action.Flag);
                return false;
            case Kind::Quit:
                _runtime.SendApplicationQuit();
                return true;
            case Kind::Screenshot:
                if (!_options.ScreenshotDir.empty())
                    Screenshot(action.Name);
                return false;
        }
        return false;
    }

    // Where the main camera sees the object; whatever covers that point takes the press.
    bool ScreenPointOf(const std::string& nameOrPath, engine::Vector2& point) {
        engine::SceneObject* object = nullptr;
        for (engine::Scene* scene : _runtime.LoadedScenes()) {
            if (!object && scene)
                object = scene->FindObject(nameOrPath);
        }
        if (!object) {
            engine::Log::Error("input: no object \"" + nameOrPath + "\" to press");
            return false;
        }
        engine::Ref<engine::Camera> camera = engine::Camera::Main();
        if (!camera) {
            engine::Log::Error("input: no main camera to press \"" + nameOrPath + "\" through");
            return false;
        }
        const engine::Vector3 screen = camera->WorldToScreenPoint(object->GetTransform().Position());
        point = {screen.x, screen.y};
        return true;
    }

    void Screenshot(const std::string& name) {
        const std::string path = (std::filesystem::path(_options.ScreenshotDir) / (name + ".png")).string();
        auto& render = _runtime.Service<engine::RenderService>();
        try {
            render.RenderNow();
            render.SaveScreenshot(path);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("screenshot: ") + error.what());
        }
    }

    const RunOptions& _options;
    EventTrace _trace;
    engine::Runtime _runtime;
    std::vector<InputAction> _actions;
    int _startIndex = -1;
    std::vector<engine::Connection> _connections;  // the trace's listeners, while attached
    engine::SceneObject* _pressed = nullptr;       // what the press being dispatched picked
};

}  // namespace

int RunHeadless(const RunOptions& options) {
    std::ofstream file;
    std::ostream* out = &std::cout;
    if (!options.TraceFile.empty() && options.TraceFile != "-") {
        file.open(options.TraceFile, std::ios::trunc);
        if (!file) {
            std::cerr << "screw_puzzle: " << options.TraceFile << ": cannot write the trace file\n";
            return 2;
        }
        out = &file;
    }
    try {
        Runner runner(options, *out);
        return runner.Run();
    } catch (const std::exception& error) {
        // Bad scene, input or build files, or no way to draw screenshots: nothing has run yet.
        std::cerr << "screw_puzzle: " << error.what() << '\n';
    }
    return 2;
}
