#pragma once
// The analytics hub: game code reports progress events, sets custom dimensions and reads remote
// configuration here without knowing which SDK stands behind it. Start-up binds the first
// AnalyticsSDKAdapter of the resource folder "Analytics" (SDKInitialize::InitializeSDK).
//
// Bindings add up: every SetAction appends one entry per operation, so each call reaches every
// bound adapter in binding order, and a query answers with the last one's answer. A throwing entry
// ends the call there (the failure reaches the caller; later entries are not called). While
// unbound, events do nothing, IsRemoteConfigsReady is false and the text queries are absent
// (std::nullopt, also when a default value is given). Main thread only.

#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "sdk-management/Runtime/Analytics/AnalyticsSDKAdapter.h"

namespace Brindle::SDKManagement::Runtime {

class AnalyticsManager {
public:
    /// For the package's start-up: appends the adapter's operations; calls none of them. An absent
    /// adapter throws MissingReferenceError before anything changes.
    static void SetAction(engine::Ref<AnalyticsSDKAdapter> analyticsSDKAdapter);

    static void DesignEvent(const std::string& name);
    static void StartEvent(int stageNum);
    static void StartEvent(const std::string& name);
    static void FailedEvent(int stageNum);
    static void FailedEvent(const std::string& name);
    static void CompleteEvent(int stageNum);
    static void CompleteEvent(const std::string& name);
    static void SetCustomDimension01(const std::string& customDimension);
    static void SetCustomDimension02(const std::string& customDimension);
    static void SetCustomDimension03(const std::string& customDimension);
    static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key);
    static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                                    const std::string& defaultValue);
    static bool IsRemoteConfigsReady();
    static std::optional<std::string> GetRemoteConfigsContentAsString();

private:
    using Text = std::optional<std::string>;

    static engine::Delegate<void(std::string)> _design;
    static engine::Delegate<void(int)> _start;
    static engine::Delegate<void(int)> _complete;
    static engine::Delegate<void(int)> _failed;
    static engine::Delegate<void(std::string)> _startS;
    static engine::Delegate<void(std::string)> _completeS;
    static engine::Delegate<void(std::string)> _failedS;
    static engine::Delegate<void(std::string)> _setCustomDimension01;
    static engine::Delegate<void(std::string)> _setCustomDimension02;
    static engine::Delegate<void(std::string)> _setCustomDimension03;
    static engine::Delegate<Text(std::string)> _getRemoteConfigsValueAsString;
    static engine::Delegate<Text(std::string, std::string)> _getRemoteConfigsValueAsString2;
    static engine::Delegate<bool()> _isRemoteConfigsReady;
    static engine::Delegate<Text()> _getRemoteConfigsContentAsString;
};

}  // namespace Brindle::SDKManagement::Runtime
