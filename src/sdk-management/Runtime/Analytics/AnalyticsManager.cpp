/*
 * Fans each analytics call out to the adapters bound so far. SetAction wraps every adapter
 * operation in a lambda and appends it to the static delegate for that operation; the public
 * methods only invoke the matching delegate, so no adapter is touched outside those lambdas. The
 * delegates are the shared state and nothing here removes an entry, so a binding lasts as long as
 * the process.
 */
#include "sdk-management/Runtime/Analytics/AnalyticsManager.h"

#include <utility>

namespace Brindle::SDKManagement::Runtime {

// Operations that take either a stage number or a name keep one delegate for each form, the S
// suffix marking the text form, because a delegate has a single signature.
engine::Delegate<void(std::string)> AnalyticsManager::_design;
engine::Delegate<void(int)> AnalyticsManager::_start;
engine::Delegate<void(int)> AnalyticsManager::_complete;
engine::Delegate<void(int)> AnalyticsManager::_failed;
engine::Delegate<void(std::string)> AnalyticsManager::_startS;
engine::Delegate<void(std::string)> AnalyticsManager::_completeS;
engine::Delegate<void(std::string)> AnalyticsManager::_failedS;
engine::Delegate<void(std::string)> AnalyticsManager::_setCustomDimension01;
engine::Delegate<void(std::string)> AnalyticsManager::_setCustomDimension02;
engine::Delegate<void(std::string)> AnalyticsManager::_setCustomDimension03;
// Text needs its class name here, since the class scope opens only after the qualified member
// name.
engine::Delegate<AnalyticsManager::Text(std::string)> AnalyticsManager::_getRemoteConfigsValueAsString;
engine::Delegate<AnalyticsManager::Text(std::string, std::string)>
    AnalyticsManager::_getRemoteConfigsValueAsString2;
engine::Delegate<bool()> AnalyticsManager::_isRemoteConfigsReady;
engine::Delegate<AnalyticsManager::Text()> AnalyticsManager::_getRemoteConfigsContentAsString;

void AnalyticsManager::SetAction(engine::Ref<AnalyticsSDKAdapter> analyticsSDKAdapter) {
    (void)analyticsSDKAdapter.Get();  // an absent adapter raises MissingReferenceError before any change
    // Entries go through the reference: a destroyed adapter faults the call instead of being used.
    const engine::Ref<AnalyticsSDKAdapter> sdk = std::move(analyticsSDKAdapter);
    // Each lambda keeps its own copy of the reference, so the entries do not depend on this
    // function's local. Nothing looks for duplicates: binding one adapter twice makes it receive
    // each event twice.
    _design.Add([sdk](std::string name) { sdk->DesignEvent(std::move(name)); });
    _start.Add([sdk](int stageNo) { sdk->StartEvent(stageNo); });
    _complete.Add([sdk](int stageNo) { sdk->CompleteEvent(stageNo); });
    _failed.Add([sdk](int stageNo) { sdk->FailedEvent(stageNo); });
    // The std::string parameter selects the text overload of StartEvent; the int lambda for _start
    // selects the stage one.
    _startS.Add([sdk](std::string name) { sdk->StartEvent(std::move(name)); });
    _completeS.Add([sdk](std::string name) { sdk->CompleteEvent(std::move(name)); });
    _failedS.Add([sdk](std::string name) { sdk->FailedEvent(std::move(name)); });
    _setCustomDimension01.Add([sdk](std::string value) { sdk->SetCustomDimension01(std::move(value)); });
    _setCustomDimension02.Add([sdk](std::string value) { sdk->SetCustomDimension02(std::move(value)); });
    _setCustomDimension03.Add([sdk](std::string value) { sdk->SetCustomDimension03(std::move(value)); });
    _getRemoteConfigsValueAsString.Add(
        [sdk](std::string key) { return sdk->GetRemoteConfigsValueAsString(std::move(key)); });
    // The default is passed on to the adapter, which decides when to use it; the hub never
    // substitutes it.
    _getRemoteConfigsValueAsString2.Add([sdk](std::string key, std::string defaultValue) {
        return sdk->GetRemoteConfigsValueAsString(std::move(key), std::move(defaultValue));
    });
    _isRemoteConfigsReady.Add([sdk] { return sdk->IsRemoteConfigsReady(); });
    _getRemoteConfigsContentAsString.Add([sdk] { return sdk->GetRemoteConfigsContentAsString(); });
}

// Delegate::Invoke does nothing without entries and answers a default value (false, nullopt),
// which is exactly the unbound behaviour.

void AnalyticsManager::DesignEvent(const std::string& name) {
    _design.Invoke(name);
}

void AnalyticsManager::StartEvent(int stageNum) {
    _start.Invoke(stageNum);
}

void AnalyticsManager::StartEvent(const std::string& name) {
    _startS.Invoke(name);
}

void AnalyticsManager::FailedEvent(int stageNum) {
    _failed.Invoke(stageNum);
}

void AnalyticsManager::FailedEvent(const std::string& name) {
    _failedS.Invoke(name);
}

void AnalyticsManager::CompleteEvent(int stageNum) {
    _complete.Invoke(stageNum);
}

void AnalyticsManager::CompleteEvent(const std::string& name) {
    _completeS.Invoke(name);
}

void AnalyticsManager::SetCustomDimension01(const std::string& customDimension) {
    _setCustomDimension01.Invoke(customDimension);
}

void AnalyticsManager::SetCustomDimension02(const std::string& customDimension) {
    _setCustomDimension02.Invoke(customDimension);
}

void AnalyticsManager::SetCustomDimension03(const std::string& customDimension) {
    _setCustomDimension03.Invoke(customDimension);
}

std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key) {
    // With two adapters answering "a" and then nothing, the result is absent: the later answer
    // wins even when it is empty.
    return _getRemoteConfigsValueAsString.Invoke(key);
}

std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key,
                                                                           const std::string& defaultValue) {
    // Unbound, a query for "speed" with default "5" gives std::nullopt, not "5", so a caller that
    // needs a value applies its own fallback.
    return _getRemoteConfigsValueAsString2.Invoke(key, defaultValue);
}

bool AnalyticsManager::IsRemoteConfigsReady() {
    // The answers are not combined: true from the first adapter and false from the second gives
    // false.
    return _isRemoteConfigsReady.Invoke();
}

std::optional<std::string> AnalyticsManager::GetRemoteConfigsContentAsString() {
    return _getRemoteConfigsContentAsString.Invoke();
}

}  // namespace Brindle::SDKManagement::Runtime
