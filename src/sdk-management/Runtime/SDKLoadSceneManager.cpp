/*
 * Drives start-up from the first scene: a detached routine waits for the network, settles consent
 * between loading and starting the SDKs, runs the registered callbacks and loads the next scene.
 * Meanwhile OnFrame adds up the time that the routine later compares with the minimum stay.
 */
#include "sdk-management/Runtime/SDKLoadSceneManager.h"

#include <cmath>
#include <string>

#include "engine/async/FireAndForget.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "sdk-management/Runtime/Initialize/SDKInitialize.h"
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"
#include "sdk-management/Runtime/Utility/OnlineWaiter.h"

namespace Brindle::SDKManagement::Runtime {

ENGINE_REGISTER_TYPE(SDKLoadSceneManager);

std::vector<std::function<void()>> SDKLoadSceneManager::OnInitializedSDK;

SDKLoadSceneManager::SDKLoadSceneManager() : _minLoadTime(3.0f) {}

void SDKLoadSceneManager::OnStart() {
    engine::FireAndForget(StartRoutine(this));
}

void SDKLoadSceneManager::OnFrame() {
    _loadTime += engine::Time::DeltaTime();
}

engine::Task<> SDKLoadSceneManager::StartRoutine(engine::Ref<SDKLoadSceneManager> self) {
    co_await OnlineWaiter::WaitOnline();
    co_await SDKInitialize::LoadInitializer();
    co_await PrivacyManager::Initialize();
    co_await SDKInitialize::InitializeSDK();

    if (!OnInitializedSDK.empty()) {
        // A copy: callbacks that change the list change neither this pass nor its order.
        const auto callbacks = OnInitializedSDK;
        for (size_t i = 0; i < callbacks.size(); ++i) {
            // Tested inside the loop, so the callbacks ahead of an empty one have already run when
            // this throws.
            if (!callbacks[i]) {
                throw engine::MissingReferenceError("SDKLoadSceneManager::OnInitializedSDK[" +
                                                    std::to_string(i) + "] is an empty callback");
            }
            callbacks[i]();
        }
    }

    const float minLoadTime = self->_minLoadTime;
    const float loadTime = self->_loadTime;
    if (minLoadTime > loadTime) {
        const float rest = minLoadTime - loadTime;
        // With 1.2 s elapsed of the 3 s minimum, the rest is 1.8 s and the delay 1800 ms.
        co_await engine::Delay(static_cast<int>(std::lround(static_cast<double>(rest) * 1000.0)));
    }

    // The list is static and outlives this component; without the clearing, a later start-up run
    // would call the same callbacks again.
    OnInitializedSDK.clear();
    engine::Scenes::Load(engine::Scenes::ActiveBuildIndex() + 1);
}

}  // namespace Brindle::SDKManagement::Runtime
