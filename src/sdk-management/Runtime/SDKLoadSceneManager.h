#pragma once
// The start-up scene's driver (build index 0). Before its first frame it starts the start routine,
// which nobody awaits; each step is awaited before the next:
//   1. OnlineWaiter::WaitOnline()                  (0.1 s retries on the system clock)
//   2. SDKInitialize::LoadInitializer()            (complete at once)
//   3. PrivacyManager::Initialize()
//   4. SDKInitialize::InitializeSDK()              (as long as the slowest SDK)
//   5. a copy of OnInitializedSDK, run in insertion order (when it holds any)
//   6. the rest of _minLoadTime (3 s) after _loadTime, waited on the system clock, in whole ms
//   7. OnInitializedSDK emptied
//   8. the scene with the next build index loaded
// _loadTime sums the scaled frame time from the component's first frame, so the minimum mixes game
// time (elapsed part) with system-clock time (the rest). No step has a time-out. A failure in any
// step ends the routine: the engine logs it as an unhandled task failure, and the application
// stays in the start-up scene.

#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Brindle::SDKManagement::Runtime {

class SDKLoadSceneManager : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(SDKLoadSceneManager)

    SDKLoadSceneManager();

    /// Callbacks to run once the SDKs are initialized and the hubs bound. Emptied just before the
    /// first level loads: one added after the run and before that is dropped uncalled; one added
    /// later waits for the next run of a start-up scene. An empty std::function in it fails the run.
    static std::vector<std::function<void()>> OnInitializedSDK;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // Takes the component by reference: it may be destroyed while the routine waits, and the
    // routine then ends with a missing-reference error instead of touching freed memory.
    static engine::Task<> StartRoutine(engine::Ref<SDKLoadSceneManager> self);

    float _minLoadTime;  // seconds; set in code, not serialized
    float _loadTime = 0;
};

}  // namespace Brindle::SDKManagement::Runtime
