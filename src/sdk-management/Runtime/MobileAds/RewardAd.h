#pragma once
// A building block for ads adapters: one rewarded ad unit, with its ids for both platforms.

#include <functional>
#include <string>

#include "engine/assets/DataAsset.h"

namespace Brindle::SDKManagement::Runtime {

class RewardAd : public engine::DataAsset {
public:
    virtual void Initialize(std::string iOSID, std::string androidID) = 0;
    /// `rewardAction` and `closeAction` are the caller's callbacks for the reward and the closing.
    virtual void Show(std::function<void()> rewardAction, std::function<void()> closeAction) = 0;
    virtual bool Ready() = 0;

protected:
    RewardAd() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
