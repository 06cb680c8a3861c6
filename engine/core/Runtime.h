#pragma once
// The runtime: owns the loaded scenes, the build list, the game and system clocks, the runtime
// services of the engine modules, and runs the frame loop (docs/frame-loop.md). One runtime is
// current at a time; engine statics (Time, Scenes, lookups) act on it. Headless tests create one,
// build or load a scene and call Step with an explicit delta.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/core/SystemClock.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
struct RoutineState;

namespace detail {
class ObjectModel;
}

/// One entry of the build list: a scene by name, built by `Build` into an empty scene.
/// `Build` may throw to refuse the scene; the running scene then stays as it was.
struct SceneSource {
    std::string Name;
    std::function<void(Scene&)> Build;
};

struct RuntimeSettings {
    /// A manual system clock (tests, headless runs) instead of the steady clock.
    bool ManualSystemClock = true;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; throws std::logic_error when there is none.
    static Runtime& Current();
    static Runtime* TryCurrent();

    // --- Frame loop -------------------------------------------------------------------------
    /// Runs one frame; `unscaledDelta` is capped at 1/3 s, then multiplied by the time scale.
    void Step(float unscaledDelta);
    /// Steps `count` frames of `unscaledDelta` each.
    void StepFrames(int count, float unscaledDelta);
    /// Steps frames of `unscaledDelta` until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, float unscaledDelta);

    // --- Time ------------------------------------------------------------------------------
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    double GameTime() const { return _gameTime; }
    int64_t FrameCount() const { return _frameCount; }
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr float MaxDeltaTime = 1.0f / 3.0f;
    SystemClock& Clock() { return *_clock; }
    /// The manual clock, or nullptr when the runtime uses the steady clock.
    ManualSystemClock* ManualClock() { return _manualClock; }
    /// When set, every frame advances the manual system clock by the unscaled delta.
    void SetClockFollowsFrames(bool follow) { _clockFollowsFrames = follow; }

    // --- Scenes ----------------------------------------------------------------------------
    void SetBuildList(std::vector<SceneSource> scenes);
    int BuildCount() const { return static_cast<int>(_buildList.size()); }
    const std::vector<SceneSource>& BuildList() const { return _buildList; }
    /// Requests a single-mode load; it happens at the start of the next frame. The last request wins.
    void LoadScene(int buildIndex);
    /// Requests a load of a scene that is not in the build list (build index -1).
    void LoadScene(SceneSource source);
    bool HasPendingLoad() const { return _pendingLoad != nullptr; }
    Scene& ActiveScene();
    Scene& PersistentScene();
    /// Loaded scenes: the active one and the scene of objects kept across loads.
    std::array<Scene*, 2> LoadedScenes();
    /// `hook` runs once in this runtime, after its first scene has loaded and run its creation steps.
    void AddLoadHook(std::function<void()> hook) { _loadHooks.push_back(std::move(hook)); }
    /// A hook that every runtime runs as AddLoadHook's do, before its own. For static
    /// initialisation (the list is then fixed for the process); returns true so that it can
    /// initialise a namespace-scope constant.
    static bool RegisterLoadHook(std::function<void()> hook);

    // --- Services --------------------------------------------------------------------------
    template <class T>
    T& Service() {
        auto it = _serviceIndex.find(typeid(T));
        if (it != _serviceIndex.end())
            return static_cast<T&>(*_services[it->second]);
        auto service = std::make_unique<T>();
        T& ref = *service;
        _serviceIndex.emplace(typeid(T), _services.size());
        _services.push_back(std::move(service));
        return ref;
    }
    /// The service when it exists (none while the runtime is destroying its services).
    template <class T>
    T* TryService() {
        auto it = _serviceIndex.find(typeid(T));
        if (it == _serviceIndex.end() || it->second >= _services.size())
            return nullptr;
        return static_cast<T*>(_services[it->second].get());
    }

    // --- Settings --------------------------------------------------------------------------
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int VSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count; }
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    // --- Application events ------------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool QuitRequested() const { return _quitRequested; }

private:
    // The object model's hooks, reached through detail::ObjectModel only.
    friend class detail::ObjectModel;
    void RegisterComponent(Component& component);
    void RegisterRoutine(std::shared_ptr<RoutineState> routine);
    void StopRoutinesOf(const Component& component);
    /// Stops the routines of every component of `object` and of the objects under it.
    void StopRoutinesOf(const SceneObject& object);
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    /// Creates a scene object in the active scene.
    SceneObject& CreateObject(std::string name);

    void RunScheduledLoad();
    void RunStartSteps();
    void RunPhysicsSteps();
    void RunFrameSteps();
    void RunRoutines();
    void RunLateFrameSteps();
    void TickServices(FramePhase phase, float delta);
    void FinishDestruction();
    void DropDeadComponents();
    void CommitScene(std::unique_ptr<Scene> scene);
    template <class Visit>
    void ForEachSteppable(std::vector<Component*>& list, uint8_t lacks, Visit&& step);
    template <class Visit>
    void ForEachCreated(Visit&& step);

    RuntimeSettings _settings;
    std::unique_ptr<SystemClock> _clock;
    ManualSystemClock* _manualClock = nullptr;
    bool _clockFollowsFrames = false;

    float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
    double _gameTime = 0;
    float _fixedAccumulator = 0;
    int64_t _frameCount = 0;

    std::vector<SceneSource> _buildList;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<SceneSource> _pendingLoad;
    int _pendingBuildIndex = -1;
    bool _firstSceneLoaded = false;
    std::vector<std::function<void()>> _loadHooks;

    std::vector<Component*> _components;  // every live component, in creation order
    // The same order, less the components known to lack that step (or, for the start list, started).
    std::vector<Component*> _startList, _physicsList, _frameList, _lateList;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;

    std::vector<std::unique_ptr<RuntimeService>> _services;
    std::unordered_map<std::type_index, size_t> _serviceIndex;

    int _screenWidth, _screenHeight;
    int _targetFrameRate = -1, _vSyncCount = 1;
    bool _multiTouch = true;
    bool _quitRequested = false;
};

}  // namespace engine
