#pragma once
// The ads SDK as the ads hub sees it: one data asset per SDK in the resource folder "Ads". The hub
// binds the first one found at start-up; the game ships none, so the hub normally stays unbound.

#include <functional>

#include "engine/assets/DataAsset.h"

namespace Brindle::SDKManagement::Runtime {

class MobileAdsSDKAdapter : public engine::DataAsset {
public:
    /// The caller's callbacks for an ad's closing and for its reward. When and whether they are
    /// called is the adapter's business; the hub never calls them.
    using AdCallback = std::function<void()>;

    /// Starts the ads SDK; called once per binding, before the hub is bound to this adapter.
    virtual void Initialize() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    /// Medium-rectangle ad.
    virtual void ShowMRec() = 0;
    virtual void HideMRec() = 0;
    virtual void ShowInter(AdCallback closeAction) = 0;
    virtual void ShowReward(AdCallback rewardAction, AdCallback closeAction) = 0;
    virtual bool IsReadyReward() = 0;
    virtual bool IsReadyInter() = 0;
    virtual void ResetInterval() = 0;

protected:
    MobileAdsSDKAdapter() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
