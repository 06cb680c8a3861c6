/*
 * Drives the engine one frame at a time and swaps scenes between frames. Loads are queued and
 * carried out at the start of a step, while destroyed components and objects are marked at once
 * and freed at its end, so pointers taken during a frame stay valid until then. The component
 * lists hold raw pointers into objects owned by the scenes, so dead entries must be dropped before
 * a scene frees anything. Callbacks may append to the lists being walked, which is why the loops
 * go by index and often fix the count first.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectEvents.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Points to the runtime constructed or stepped last. Destroying a runtime leaves it null until
// another is constructed or stepped.
Runtime* g_current = nullptr;

// Filled during static initialisation only, then read by every runtime.
std::vector<std::function<void()>>& RegisteredLoadHooks() {
    // A function-local static exists from its first use, so static initialisers in other source
    // files can add hooks whatever order they run in.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

Runtime::Runtime(RuntimeSettings settings)
    : _settings(settings), _screenWidth(settings.ScreenWidth), _screenHeight(settings.ScreenHeight) {
    if (settings.ManualSystemClock) {
        auto clock = std::make_unique<ManualSystemClock>();
        // Ownership moves to _clock as the base type, so this typed pointer is taken first. It
        // stays null with the steady clock.
        _manualClock = clock.get();
        _clock = std::move(clock);
    } else {
        _clock = std::make_unique<SteadySystemClock>();
    }
    // Both scenes exist from the start, so the accessors can dereference them before any load.
    // Index -1 means not in the build list.
    _activeScene = std::make_unique<Scene>("Untitled", -1);
    _persistentScene = std::make_unique<Scene>("KeptAcrossLoads", -1);
    g_current = this;
}

// Suspended routine frames go first, while the components they may refer to still exist, and
// services outlive every scene. _serviceIndex keeps its entries during this, which is why
// TryService compares the stored index with the shrinking list.
Runtime::~Runtime() {
    g_current = this;  // services and components may look at the runtime while they go
    for (auto& routine : _routines) {
        if (routine->Handle)
            routine->Handle.destroy();
    }
    _routines.clear();
    _activeScene.reset();
    _persistentScene.reset();
    _components.clear();
    // Services last, in reverse order of creation: later ones may use earlier ones.
    while (!_services.empty())
        _services.pop_back();
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current)
        throw std::logic_error("no engine runtime exists");
    return *g_current;
}

Runtime* Runtime::TryCurrent() {
    return g_current;
}

// --- Frame loop -----------------------------------------------------------------------------

void Runtime::Step(float unscaledDelta) {
    // Several runtimes can be stepped in turn, so each makes itself current before its callbacks
    // run.
    g_current = this;
    ++_frameCount;
    // A negative delta becomes 0 and a long one is cut: 0.5 s gives 1/3 s, and a time scale of 0.5
    // then makes _deltaTime about 0.167 s.
    _unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, MaxDeltaTime);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _gameTime += static_cast<double>(_deltaTime);
    // The system clock takes milliseconds and ignores the time scale: a 0.25 s frame advances it
    // by 250 even when the game is paused with scale 0.
    if (_clockFollowsFrames && _manualClock)
        _manualClock->Advance(static_cast<double>(_unscaledDeltaTime) * 1000.0);

    // Loading comes before the start steps, so a new scene's components can start and take their
    // first steps in this same frame.
    RunScheduledLoad();
    RunStartSteps();
    RunPhysicsSteps();
    TickServices(FramePhase::Input, _deltaTime);
    RunFrameSteps();
    RunRoutines();
    TickServices(FramePhase::Routines, _deltaTime);
    TickServices(FramePhase::StreamDelays, _deltaTime);
    TickServices(FramePhase::Continuations, _deltaTime);
    TickServices(FramePhase::Tweens, _deltaTime);
    TickServices(FramePhase::Animation, _deltaTime);
    RunLateFrameSteps();
    TickServices(FramePhase::Render, _deltaTime);
    FinishDestruction();
}

void Runtime::StepFrames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i)
        Step(unscaledDelta);
}

// Needs a positive delta, or elapsed never reaches the goal. The last frame may overshoot: 0.6 s
// in steps of 0.25 s runs three frames, to 0.75 s. The small tolerance absorbs rounding in the
// sum.
void Runtime::StepSeconds(double seconds, float unscaledDelta) {
    double elapsed = 0;
    while (elapsed < seconds - 1e-9) {
        Step(unscaledDelta);
        elapsed += static_cast<double>(unscaledDelta);
    }
}

// Runs one kind of step on the components in its list that are alive, started and active. `lacks`
// is the flag bit of that step, so a component can leave one list and stay in the others.
template <class Visit>
void Runtime::ForEachSteppable(std::vector<Component*>& list, uint8_t lacks, Visit&& step) {
    // Components created during the pass wait for the next frame.
    const size_t count = list.size();
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->IsAlive() || !c->_started || !c->IsActiveAndEnabled())
            continue;
        Guarded(c->Owner().Name(), [&] { step(*c); });
        // The component can still be read after its step even if the step destroyed it, because
        // freeing waits for FinishDestruction.
        found = found || (c->_lacksSteps & lacks) != 0;
    }
    // A default step that ran marked its component: it leaves the list for good.
    if (found)
        std::erase_if(list, [lacks](const Component* c) { return (c->_lacksSteps & lacks) != 0; });
}

// The size is read again on each pass, so a component registered by another's start step is
// reached in this same run. Those skipped as inactive or not yet created stay listed and are tried
// again next frame.
void Runtime::RunStartSteps() {
    bool started = false;
    for (size_t i = 0; i < _startList.size(); ++i) {
        Component* c = _startList[i];
        if (!c->IsAlive() || c->_started || !c->_created || !c->IsActiveAndEnabled())
            continue;
        Guarded(c->Owner().Name(), [&] { ComponentSteps::Start(*c); });
        started = true;
    }
    if (started)
        std::erase_if(_startList, [](const Component* c) { return c->_started; });
}

// Spends scaled time in fixed steps and carries the rest over. A 0.05 s frame runs two steps of
// 0.02 s and keeps 0.01 s; another such frame then has 0.06 s and runs three. The tolerance stops
// float rounding from putting off a step that is due.
void Runtime::RunPhysicsSteps() {
    _fixedAccumulator += _deltaTime;
    // Despite its name this holds the scaled frame delta, kept so that it can be put back after
    // each fixed step.
    const float unscaled = _deltaTime;
    while (_fixedAccumulator >= FixedDeltaTime - 1e-6f) {
        _fixedAccumulator -= FixedDeltaTime;
        // Callbacks that read DeltaTime() during a physics step must see the fixed step, not the
        // frame's delta.
        _deltaTime = FixedDeltaTime;
        ForEachSteppable(_physicsList, Component::LacksPhysicsStep,
                         [](Component& c) { ComponentSteps::PhysicsStep(c); });
        TickServices(FramePhase::PhysicsStep, FixedDeltaTime);
        _deltaTime = unscaled;
    }
}

void Runtime::RunFrameSteps() {
    ForEachSteppable(_frameList, Component::LacksFrame, [](Component& c) { ComponentSteps::Frame(c); });
}

void Runtime::RunLateFrameSteps() {
    ForEachSteppable(_lateList, Component::LacksLateFrame,
                     [](Component& c) { ComponentSteps::LateFrame(c); });
}

// Resumes each routine that is due, at most once per frame. The count is fixed first, so a routine
// started by another one here waits for the next frame.
void Runtime::RunRoutines() {
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        // This refers to the shared state and not to the list slot, so it survives the list
        // growing while a routine runs.
        RoutineState& r = *_routines[i];
        if (r.Finished || r.Stopped)
            continue;
        // The alive flag is checked before anything goes through r.Owner, which may no longer
        // exist.
        if (!r.OwnerAlive || !*r.OwnerAlive) {
            r.Stopped = true;
            continue;
        }
        // Both waits must be over: the frame number and the game time each have to be reached.
        if (_frameCount < r.WakeFrame || _gameTime < r.WakeTime)
            continue;
        r.Handle.resume();
        if (r.Error) {
            r.Finished = true;
            LogFault(r.Owner->Owner().Name(), r.Error);
        } else if (r.Handle.done()) {
            r.Finished = true;
        }
    }
    // Drop ended routines (their frames are not running now).
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& r) {
        if (!r->Finished && !r->Stopped)
            return false;
        if (r->Handle)
            r->Handle.destroy();
        // Others may still share this state, so it must not keep a handle to a destroyed frame.
        r->Handle = {};
        return true;
    });
}

void Runtime::TickServices(FramePhase phase, float delta) {
    // A service created during a tick is ticked from the next phase on.
    const size_t count = _services.size();
    for (size_t i = 0; i < count; ++i) {
        // Creating a service during the tick can reallocate _services, so the call goes through
        // the service's own address.
        RuntimeService* service = _services[i].get();
        Guarded("engine service", [&] { service->Tick(phase, delta); });
    }
}

// Singly destroyed components go before objects, because finding a component's list needs its
// owner to exist still.
void Runtime::FinishDestruction() {
    if (_destroyComponents.empty() && _destroyObjects.empty())
        return;
    // Every dead component is released below, so the step lists drop them first.
    DropDeadComponents();
    if (!_destroyComponents.empty()) {
        // By index, keeping the list's capacity: a released component may ask for more.
        for (size_t i = 0; i < _destroyComponents.size(); ++i) {
            Component* c = _destroyComponents[i];
            auto& list = c->Owner()._components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        _destroyComponents.clear();
    }
    // The queued pointers are not followed. A non-empty queue only tells that both scenes must be
    // swept, and each scene finds its objects by their destroy mark.
    if (!_destroyObjects.empty()) {
        _destroyObjects.clear();
        _activeScene->FreeDestroyed();
        _persistentScene->FreeDestroyed();
    }
}

// --- Scenes ---------------------------------------------------------------------------------

void Runtime::SetBuildList(std::vector<SceneSource> scenes) {
    _buildList = std::move(scenes);
}

// Throws before touching the pending request, so a bad index leaves an earlier request in place.
// With three scenes, 0 to 2 are accepted.
void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= BuildCount()) {
        throw std::out_of_range("scene build index " + std::to_string(buildIndex) +
                                " is not in the build list of " + std::to_string(BuildCount()) + " scenes");
    }
    // The entry is copied, so a later SetBuildList does not change a load already requested.
    _pendingLoad = std::make_unique<SceneSource>(_buildList[static_cast<size_t>(buildIndex)]);
    _pendingBuildIndex = buildIndex;
}

void Runtime::LoadScene(SceneSource source) {
    _pendingLoad = std::make_unique<SceneSource>(std::move(source));
    _pendingBuildIndex = -1;
}

Scene& Runtime::ActiveScene() {
    return *_activeScene;
}
Scene& Runtime::PersistentScene() {
    return *_persistentScene;
}

std::array<Scene*, 2> Runtime::LoadedScenes() {
    return {_activeScene.get(), _persistentScene.get()};
}

bool Runtime::RegisterLoadHook(std::function<void()> hook) {
    RegisteredLoadHooks().push_back(std::move(hook));
    return true;
}

void Runtime::RunScheduledLoad() {
    if (!_pendingLoad)
        return;
    // The request is taken out before building, so a LoadScene call made by Build or by a creation
    // step queues a load for the next frame. The index is copied for the same reason.
    auto source = std::move(_pendingLoad);
    const int buildIndex = _pendingBuildIndex;
    auto scene = std::make_unique<Scene>(source->Name, buildIndex);
    scene->_underConstruction = true;
    try {
        // A source without Build gives an empty scene, which is still committed.
        if (source->Build)
            source->Build(*scene);
    } catch (...) {
        // Nothing of a refused scene has run: dropping it is enough, the running scene stays.
        LogFault("scene \"" + source->Name + "\" was not loaded", std::current_exception());
        return;
    }
    CommitScene(std::move(scene));
}

void Runtime::CommitScene(std::unique_ptr<Scene> scene) {
    // The old scene goes first: its objects are destroyed, its components step no more.
    _activeScene->DestroyAll();
    // The lists must let go of the old components while these can still be asked whether they are
    // alive, so this comes before FreeDestroyed.
    DropDeadComponents();
    _activeScene->FreeDestroyed();
    for (size_t i = 0; i < _services.size(); ++i) {
        RuntimeService* service = _services[i].get();
        Guarded("engine service", [&] { service->OnSceneUnloaded(*_activeScene); });
    }

    // The old Scene is deleted only here, after every service has been handed a reference to it.
    _activeScene = std::move(scene);
    Scene& loaded = *_activeScene;
    for (const auto& object : loaded.Objects()) {
        for (const auto& c : object->Components())
            RegisterComponent(*c);
    }
    loaded._underConstruction = false;
    // Every object exists before any creation step runs; then they run in file order. A creation
    // step may move objects out of the scene (KeepAcrossLoads), so walk a list taken beforehand;
    // nothing is released before the end of the frame.
    std::vector<SceneObject*> objects;
    objects.reserve(loaded.Objects().size());
    for (const auto& object : loaded.Objects())
        objects.push_back(object.get());
    for (SceneObject* object : objects) {
        // Components of inactive objects are registered but get no creation step here.
        if (!object->IsAlive() || !object->ActiveInHierarchy())
            continue;
        // Components that a creation step adds to this object lie beyond the count and are not
        // visited by this loop.
        const size_t components = object->Components().size();
        for (size_t k = 0; k < components; ++k) {
            Component& c = *object->Components()[k];
            if (!c.IsAlive() || c._created)
                continue;
            Guarded(object->Name(), [&] { ComponentSteps::Create(c); });
            c.RefreshEnabledState();
        }
    }
    // A refused scene never gets this far, so the hooks wait for the first scene that is
    // committed.
    if (!_firstSceneLoaded) {
        _firstSceneLoaded = true;
        for (const auto& hook : RegisteredLoadHooks())
            Guarded("load hook", hook);
        // The list is moved out first, so a hook that calls AddLoadHook does not alter the list
        // being walked.
        for (const auto& hook : std::exchange(_loadHooks, {}))
            Guarded("load hook", hook);
    }
}

// --- Settings and events ----------------------------------------------------------------------

void Runtime::SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

// Walks _components and not the step lists, since those lose components that lack a step.
template <class Visit>
void Runtime::ForEachCreated(Visit&& step) {
    // Application events reach every created component, started or not.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c->IsAlive() || !c->_created || !c->IsActiveAndEnabled())
            continue;
        Guarded(c->Owner().Name(), [&] { step(*c); });
    }
}

void Runtime::SendApplicationPause(bool paused) {
    ForEachCreated([paused](Component& c) { ComponentSteps::ApplicationPause(c, paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachCreated([focused](Component& c) { ComponentSteps::ApplicationFocus(c, focused); });
}

void Runtime::SendApplicationQuit() {
    // Set before the callbacks, so they already see QuitRequested() as true.
    _quitRequested = true;
    ForEachCreated([](Component& c) { ComponentSteps::ApplicationQuit(c); });
}

// --- Object model -----------------------------------------------------------------------------

void Runtime::RegisterComponent(Component& component) {
    // A second entry would make the component step twice per frame.
    if (component._registered)
        return;
    component._registered = true;
    Component* c = &component;
    _components.push_back(c);
    _startList.push_back(c);
    _physicsList.push_back(c);
    _frameList.push_back(c);
    _lateList.push_back(c);
}

void Runtime::DropDeadComponents() {
    auto dead = [](const Component* c) { return !c->IsAlive(); };
    for (auto* list : {&_components, &_startList, &_physicsList, &_frameList, &_lateList})
        std::erase_if(*list, dead);
}

void Runtime::RegisterRoutine(std::shared_ptr<RoutineState> routine) {
    _routines.push_back(std::move(routine));
}

// Only marks the routines, because the caller may be running inside one of them. RunRoutines
// destroys their frames later.
void Runtime::StopRoutinesOf(const Component& component) {
    for (auto& r : _routines) {
        if (r->Owner == &component)
            r->Stopped = true;
    }
}

void Runtime::StopRoutinesOf(const SceneObject& object) {
    for (auto& r : _routines) {
        // Routines with a dead owner are skipped because the next test goes through that owner.
        if (r->Stopped || r->Finished || !r->OwnerAlive || !*r->OwnerAlive)
            continue;
        if (r->Owner->Owner().GetTransform().IsChildOf(object.GetTransform()))
            r->Stopped = true;
    }
}

void Runtime::RequestDestroy(SceneObject& object) {
    if (object.IsDestroyRequested())
        return;
    // Marked before the event goes out, so listeners see an object whose destruction is already
    // requested. The mark also makes repeated requests do nothing.
    object.MarkDestroyRequested();
    _destroyObjects.push_back(&object);
    if (ObjectEvents* events = ObjectEvents::TryCurrent())
        events->DestroyRequested.Emit(object);
}

void Runtime::RequestDestroy(Component& component) {
    if (!component.IsAlive())
        return;
    component.Destroyed();
    _destroyComponents.push_back(&component);
}

SceneObject& Runtime::CreateObject(std::string name) {
    // While a scene source is building, the active scene is still the old one, so objects created
    // here go there.
    return _activeScene->CreateObject(std::move(name));
}

}  // namespace engine
