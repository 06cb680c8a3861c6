#pragma once
// The analytics SDK as the analytics hub sees it: one data asset per SDK in the resource folder
// "Analytics". The hub binds the first one found at start-up; the game ships none. Text answers
// may be absent (std::nullopt), as the SDK gives them.

#include <optional>
#include <string>

#include "engine/assets/DataAsset.h"

namespace Brindle::SDKManagement::Runtime {

class AnalyticsSDKAdapter : public engine::DataAsset {
public:
    virtual void StartEvent(int stageNo) = 0;
    virtual void FailedEvent(int stageNo) = 0;
    virtual void CompleteEvent(int stageNo) = 0;
    virtual void DesignEvent(std::string name) = 0;
    virtual void StartEvent(std::string name) = 0;
    virtual void FailedEvent(std::string name) = 0;
    virtual void CompleteEvent(std::string name) = 0;
    virtual void SetCustomDimension01(std::string customDimension) = 0;
    virtual void SetCustomDimension02(std::string customDimension) = 0;
    virtual void SetCustomDimension03(std::string customDimension) = 0;
    virtual std::optional<std::string> GetRemoteConfigsValueAsString(std::string key) = 0;
    virtual std::optional<std::string> GetRemoteConfigsValueAsString(std::string key,
                                                                     std::string defaultValue) = 0;
    virtual bool IsRemoteConfigsReady() = 0;
    virtual std::optional<std::string> GetRemoteConfigsContentAsString() = 0;

protected:
    AnalyticsSDKAdapter() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
