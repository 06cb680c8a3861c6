#pragma once
// The ads hub: game code shows ads here without knowing which SDK stands behind it. Start-up binds
// the first MobileAdsSDKAdapter of the resource folder "Ads" (SDKInitialize::InitializeSDK). While
// unbound (always, in a game that ships no adapter) every operation does nothing, the callbacks
// handed in are not called, and the readiness queries answer false. Main thread only.

#include <functional>

#include "engine/core/Ref.h"
#include "sdk-management/Runtime/MobileAds/MobileAdsSDKAdapter.h"

namespace Brindle::SDKManagement::Runtime {

class MobileAdsManager {
public:
    using AdCallback = MobileAdsSDKAdapter::AdCallback;

    /// For the package's start-up: initializes the adapter (not awaited), then binds all nine
    /// operations to it, replacing any earlier binding; the earlier adapter is not told. An absent
    /// adapter (MissingReferenceError) or a throwing Initialize leaves the binding as it was.
    static void SetAction(engine::Ref<MobileAdsSDKAdapter> mobileAdsSdk);

    static void HideBanner();
    static void ShowBanner();
    static void ShowMRec();
    static void HideMRec();
    static void ResetInterval();
    static void ShowInter(AdCallback closeAction);
    static void ShowReward(AdCallback rewardAction, AdCallback closeAction);
    static bool IsReadyInter();
    static bool IsReadyReward();

private:
    // Empty until the first SetAction; each then calls the bound adapter's own operation.
    static std::function<void()> _onHideBanner;
    static std::function<void()> _onShowBanner;
    static std::function<void()> _onShowMRec;
    static std::function<void()> _onHideMRec;
    static std::function<void()> _resetInterval;
    static std::function<void(AdCallback)> _onShowInter;
    static std::function<void(AdCallback, AdCallback)> _onShowReward;
    static std::function<bool()> _isReadyReward;
    static std::function<bool()> _isReadyInter;
};

}  // namespace Brindle::SDKManagement::Runtime
