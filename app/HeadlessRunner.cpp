#include "HeadlessRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "EventTrace.h"
#include "InputScript.h"
#include "StartScene.h"
#include "TraceRecorder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "engine/kit/PhysicsPicker.h"
#include "engine/platform/Network.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr double Epsilon = 1e-9;

class Runner {
public:
    explicit Runner(const RunOptions& options) : _options(options) {}
    ~Runner() { Detach(); }

    int Run() {
        if (!_options.InputFile.empty())
            _actions = LoadInputScript(_options.InputFile);
        _runtime.SetClockFollowsFrames(true);
        _runtime.SetScreenSize(_options.ScreenWidth, _options.ScreenHeight);
        engine::Random::Seed(0);
        engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SceneSource start = PrepareScenes();
        // Only now, with every input read once, may the trace file be created or truncated.
        OpenTrace();
        if (!_options.ScreenshotDir.empty())
            AttachRenderer();
        Attach();
        if (_startIndex >= 0)
            _runtime.LoadScene(_startIndex);
        else
            _runtime.LoadScene(std::move(start));
        return Loop();
    }

private:
    // The start scene is built here, once, before the trace exists, so that a bad file ends the run
    // with one clear error before any frame. Its load in frame 1 takes these objects; a later load
    // of its build index (a restart) builds it anew. Returns the start scene's source for a
    // --scene run (the build list holds it otherwise).
    engine::SceneSource PrepareScenes() {
        std::string buildFile;
        const engine::BuildList builds = LoadGameBuildList(buildFile);
        _inputs = {_options.SceneFile, _options.InputFile, buildFile};
        for (const auto& scene : builds.Scenes())
            _inputs.push_back(scene.string());
        StartScene start = ChooseStartScene(_options, builds, buildFile);
        _startIndex = start.BuildIndex;
        _startBuilt = BuildAhead(start.Source);
        std::vector<engine::SceneSource> sources = builds.Sources();
        if (_startIndex >= 0) {
            auto& entry = sources[static_cast<size_t>(_startIndex)];
            entry = TakingBuiltAhead(std::move(entry), _startBuilt);
        }
        for (auto& source : sources)
            source = Traced(std::move(source));
        _runtime.SetBuildList(std::move(sources));
        return Traced(TakingBuiltAhead(std::move(start.Source), _startBuilt));
    }

    engine::SceneSource Traced(engine::SceneSource source) {
        return TraceRecorder::Traced(_trace, std::move(source));
    }

    void OpenTrace() {
        if (_options.TraceFile.empty() || _options.TraceFile == "-") {
            _trace.SetOutput(std::cout);
            return;
        }
        for (const std::string& input : _inputs) {
            std::error_code error;
            if (!input.empty() && std::filesystem::equivalent(_options.TraceFile, input, error))
                throw std::runtime_error(_options.TraceFile + ": the trace would overwrite the input file " +
                                         input);
        }
        _traceFile.open(_options.TraceFile, std::ios::trunc);
        if (!_traceFile)
            throw std::runtime_error(_options.TraceFile + ": cannot write the trace file");
        _trace.SetOutput(_traceFile);
    }

    void AttachRenderer() {
        std::filesystem::create_directories(_options.ScreenshotDir);
        std::string error;
        auto backend = engine::GlRenderBackend::CreateHeadless(&error);
        if (!backend)
            throw std::runtime_error("cannot draw screenshots: " + error);
        _runtime.Service<engine::RenderService>().SetBackend(std::move(backend));
    }

    void Attach() { _recorder.emplace(_trace); }

    void Detach() {
        _recorder.reset();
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
            MoveDrags(now);
            _trace.SetTime(static_cast<double>(frames + 1) * dt);
            _runtime.Step(static_cast<float>(dt));
            ++frames;
            if (_trace.Failed())
                break;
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
        if (_trace.Failed()) {
            // A trace cut short is no record of the run: the run failed.
            std::cerr << "screw_puzzle: " << (_traceFile.is_open() ? _options.TraceFile : "standard output")
                      << ": cannot write the trace\n";
            return 2;
        }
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
            case Kind::Drag: {
                engine::Vector2 from = action.Point;
                if (!action.Object.empty() && !ScreenPointOf(action.Object, from))
                    return false;
                input.PressAt(from, action.Pointer);
                _drags.push_back({action.Pointer, from, action.To, action.Time, action.Seconds});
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

    // A drag's pointer moves in a straight line, one move before each frame, and is released at
    // its end once its time has run.
    void MoveDrags(double now) {
        auto& input = engine::InputService::Current();
        // One test decides both the release and the end, so that a drag whose end falls on a
        // frame within rounding of its time is still released.
        const auto done = [&](const Drag& drag) {
            return drag.Seconds <= 0 || now - drag.Start >= drag.Seconds - Epsilon;
        };
        for (const Drag& drag : _drags) {
            const double progress =
                done(drag) ? 1.0 : std::clamp((now - drag.Start) / drag.Seconds, 0.0, 1.0);
            const auto f = static_cast<float>(progress);
            input.MoveTo(drag.From + (drag.To - drag.From) * f, drag.Pointer);
            if (done(drag))
                input.ReleaseAt(drag.To, drag.Pointer);
        }
        std::erase_if(_drags, done);
    }

    // A UI object: the centre of its rectangle on screen. Anything else: where the main camera
    // sees the object. Whatever covers that point takes the press.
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
        if (UICentreOf(*object, point))
            return true;
        engine::Ref<engine::Camera> camera = engine::Camera::Main();
        if (!camera) {
            engine::Log::Error("input: no main camera to press \"" + nameOrPath + "\" through");
            return false;
        }
        const engine::Vector3 screen = camera->WorldToScreenPoint(object->GetTransform().Position());
        point = {screen.x, screen.y};
        return true;
    }

    static bool UICentreOf(const engine::SceneObject& object, engine::Vector2& point) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.GetTransform());
        const engine::Ref<engine::Canvas> canvas = object.GetComponentInParent<engine::Canvas>();
        if (!rect || !canvas)
            return false;
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        if (canvas->RenderMode != engine::CanvasRenderMode::ScreenSpaceOverlay) {
            const engine::Ref<engine::Camera> camera =
                canvas->WorldCamera ? canvas->WorldCamera : engine::Camera::Main();
            if (!camera)
                return false;
            centre = camera->WorldToScreenPoint(centre);
        }
        point = {centre.x, centre.y};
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
    std::vector<std::string> _inputs;  // every file the run reads, which the trace must not replace
    std::ofstream _traceFile;
    EventTrace _trace;
    engine::Runtime _runtime;
    // The start scene built ahead, until its load takes its objects; released before the runtime.
    std::unique_ptr<engine::Scene> _startBuilt;
    std::vector<InputAction> _actions;
    int _startIndex = -1;
    std::optional<TraceRecorder> _recorder;  // set from Attach to Detach
    struct Drag {
        int Pointer;
        engine::Vector2 From, To;
        double Start, Seconds;
    };
    std::vector<Drag> _drags;  // moving between frames until they end
};

}  // namespace

int RunHeadless(const RunOptions& options) {
    try {
        Runner runner(options);
        return runner.Run();
    } catch (const std::exception& error) {
        // Bad scene, input, trace or build files, or no way to draw screenshots: nothing has run yet.
        std::cerr << "screw_puzzle: " << error.what() << '\n';
    }
    return 2;
}
