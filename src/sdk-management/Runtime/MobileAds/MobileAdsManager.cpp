/*
 * Forwards each ad request to the single adapter bound last. SetAction starts the adapter and then
 * fills one static function slot per operation; the public methods test their slot and call it,
 * handing over any callbacks by move. The slots are the only state, and an empty one stands for
 * unbound.
 */
#include "sdk-management/Runtime/MobileAds/MobileAdsManager.h"

#include <utility>

namespace Brindle::SDKManagement::Runtime {

std::function<void()> MobileAdsManager::_onHideBanner;
std::function<void()> MobileAdsManager::_onShowBanner;
std::function<void()> MobileAdsManager::_onShowMRec;
std::function<void()> MobileAdsManager::_onHideMRec;
std::function<void()> MobileAdsManager::_resetInterval;
std::function<void(MobileAdsManager::AdCallback)> MobileAdsManager::_onShowInter;
std::function<void(MobileAdsManager::AdCallback, MobileAdsManager::AdCallback)>
    MobileAdsManager::_onShowReward;
std::function<bool()> MobileAdsManager::_isReadyReward;
std::function<bool()> MobileAdsManager::_isReadyInter;

void MobileAdsManager::SetAction(engine::Ref<MobileAdsSDKAdapter> mobileAdsSdk) {
    // Initialize first: when it throws, nothing has been rebound.
    mobileAdsSdk->Initialize();
    // The bound operations go through the reference, so a destroyed adapter faults the call
    // instead of being used after it is gone.
    const engine::Ref<MobileAdsSDKAdapter> sdk = std::move(mobileAdsSdk);
    // Plain assignment lets a second SetAction drop the earlier adapter's lambda and its
    // reference, where appending would pass one request to two adapters.
    _onShowReward = [sdk](AdCallback reward, AdCallback close) {
        sdk->ShowReward(std::move(reward), std::move(close));
    };
    _onShowBanner = [sdk] { sdk->ShowBanner(); };
    _onHideBanner = [sdk] { sdk->HideBanner(); };
    _onShowInter = [sdk](AdCallback close) { sdk->ShowInter(std::move(close)); };
    _onShowMRec = [sdk] { sdk->ShowMRec(); };
    _onHideMRec = [sdk] { sdk->HideMRec(); };
    _resetInterval = [sdk] { sdk->ResetInterval(); };
    _isReadyInter = [sdk] { return sdk->IsReadyInter(); };
    _isReadyReward = [sdk] { return sdk->IsReadyReward(); };
}

void MobileAdsManager::HideBanner() {
    // Calling an empty std::function throws std::bad_function_call; the test turns that into a
    // quiet no-op, here and in the methods below.
    if (_onHideBanner)
        _onHideBanner();
}

void MobileAdsManager::ShowBanner() {
    if (_onShowBanner)
        _onShowBanner();
}

void MobileAdsManager::ShowMRec() {
    if (_onShowMRec)
        _onShowMRec();
}

void MobileAdsManager::HideMRec() {
    if (_onHideMRec)
        _onHideMRec();
}

void MobileAdsManager::ResetInterval() {
    if (_resetInterval)
        _resetInterval();
}

void MobileAdsManager::ShowInter(AdCallback closeAction) {
    // Unbound, closeAction is destroyed uncalled, so a caller must not count on it to continue the
    // game.
    if (_onShowInter)
        _onShowInter(std::move(closeAction));
}

void MobileAdsManager::ShowReward(AdCallback rewardAction, AdCallback closeAction) {
    if (_onShowReward)
        _onShowReward(std::move(rewardAction), std::move(closeAction));
}

bool MobileAdsManager::IsReadyInter() {
    // False also covers unbound, so a caller that checks this first does not lose its callback to
    // an empty slot.
    return _isReadyInter ? _isReadyInter() : false;
}

bool MobileAdsManager::IsReadyReward() {
    return _isReadyReward ? _isReadyReward() : false;
}

}  // namespace Brindle::SDKManagement::Runtime
