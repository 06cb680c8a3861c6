/*
 * Polls the device's reachability and suspends between tries, so a caller awaiting WaitOnline goes
 * on only once a network is reported.
 */
#include "sdk-management/Runtime/Utility/OnlineWaiter.h"

#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"

namespace Brindle::SDKManagement::Runtime {

engine::Task<> OnlineWaiter::WaitOnline() {
    constexpr int retryMilliseconds = 100;
    while (engine::Network::Reachability() == engine::NetworkReachability::NotReachable) {
        engine::Log::Info("___Offline...Recconecting");
        co_await engine::Delay(retryMilliseconds);
    }
}

}  // namespace Brindle::SDKManagement::Runtime
