#pragma once
// One outside SDK as start-up sees it: a data asset in the resource folder "Initialize", found by
// type (SDKInitialize::LoadInitializer) and started with the player's opt-in flag for its
// consent-provider id. OptIn and OptOut switch its data collection when consent is applied again
// later (PrivacyManager::ReOpenCmpFlow).

#include <cstdint>

#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"

namespace Brindle::SDKManagement::Runtime {

class SDKInitializer : public engine::DataAsset {
public:
    /// Starts the SDK; `isOptIn` says whether the player consented for it. The task completes when
    /// the SDK is ready. A failure is a throw, from the call or out of the task.
    virtual engine::Task<> Initialize(bool isOptIn) = 0;
    /// Consented data collection.
    virtual void OptIn() = 0;
    /// Non-consented data collection.
    virtual void OptOut() = 0;
    /// The SDK's id in the additional-consent provider list (its ATP id); -1 for none.
    virtual int32_t GetATPID() { return -1; }

protected:
    SDKInitializer() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
