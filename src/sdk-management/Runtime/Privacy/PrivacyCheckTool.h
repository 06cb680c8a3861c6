#pragma once
// A consent check tool: a data asset in the resource folder "Privacy" that asks the player (or a
// consent-management platform) and delivers a PrivacyManager::PrivacyData. PrivacyManager uses the
// first one found; the game ships none. A tool must deliver a record (a present one, with a map).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"

namespace Brindle::SDKManagement::Runtime {

class PrivacyCheckTool : public engine::DataAsset {
public:
    using AtpIdList = std::vector<int32_t>;
    using Record = std::shared_ptr<const PrivacyManager::PrivacyData>;

    /// The consent check at start-up for the initializers' ATP ids (SDKInitialize::ATPList itself).
    virtual engine::Task<Record> CheckTarget(std::shared_ptr<const AtpIdList> atpIDList) = 0;
    /// Loads and shows the consent-management flow again; delivers the new record.
    virtual engine::Task<Record> LoadAndShowCmpFlow(std::shared_ptr<const AtpIdList> atpIDList) = 0;

protected:
    PrivacyCheckTool() = default;

    /// For implementations: the consent of one consent-provider id.
    virtual bool GetAdditionalConsentStatus(int32_t atpID) = 0;
    /// The build targets Android: false.
    bool IsIOS() const { return false; }
};

}  // namespace Brindle::SDKManagement::Runtime
