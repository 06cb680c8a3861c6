/*
 * Holds one consent record for the process and answers every consent question from it. Initialize
 * fills the record from the first check tool found, or with defaults when there is none.
 * ReOpenCmpFlow replaces it through the tool that Initialize remembered, then pushes the new
 * answers to the initializers. The static queries go through Current, which throws while no record
 * exists, so Initialize must have completed first.
 */
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformInfo.h"
#include "sdk-management/Runtime/Initialize/SDKInitialize.h"
#include "sdk-management/Runtime/Privacy/PrivacyCheckTool.h"

namespace Brindle::SDKManagement::Runtime {

std::shared_ptr<const PrivacyManager::PrivacyData> PrivacyManager::_playerPrivacyData;
engine::Ref<PrivacyCheckTool> PrivacyManager::_checkTool;

PrivacyManager::PrivacyData::PrivacyData(bool isIos, bool isGDPRUser, bool isATTAuthorized,
                                         std::shared_ptr<ConsentMap> additionalConsentStatus)
    : IsIos(isIos),
      IsGDPRUser(isGDPRUser),
      IsATTAuthorized(isATTAuthorized),
      AdditionalConsentStatus(std::move(additionalConsentStatus)) {
    if (!AdditionalConsentStatus)
        throw std::invalid_argument("PrivacyManager::PrivacyData needs a consent map (empty for none)");
}

bool PrivacyManager::PrivacyData::IsOptIn(int32_t atpID) const {
    if (IsIos)
        return IsATTAuthorized;
    // In a development build a player outside the GDPR falls through to the map as well. The
    // default record has an empty map, so off iOS it opts out every id there, but opts in every id
    // in a release build.
    if (!IsGDPRUser && !engine::PlatformInfo::IsDevelopmentBuild())
        return true;
    // A lookup with find adds no entry to the shared map; a missing id simply reads as not
    // consented.
    const auto entry = AdditionalConsentStatus->find(atpID);
    return entry != AdditionalConsentStatus->end() && entry->second;
}

namespace {

// `toolName` is taken before the wait: the tool may be gone once its record arrives, and the
// record is stored all the same.
PrivacyCheckTool::Record Delivered(PrivacyCheckTool::Record record, const std::string& toolName) {
    if (!record)
        throw std::runtime_error("Privacy check tool " + toolName + " delivered no privacy record");
    return record;
}

}  // namespace

engine::Task<> PrivacyManager::Initialize() {
    const auto tools = engine::Resources::LoadAll<PrivacyCheckTool>("Privacy");
    if (!tools.empty()) {
        const engine::Ref<PrivacyCheckTool>& tool = tools.front();
        // Remembered before the wait, so ReOpenCmpFlow has a tool to use even when the check below
        // fails.
        _checkTool = tool;
        const std::string toolName = tool->ToString();
        auto record = co_await tool->CheckTarget(SDKInitialize::ATPList);
        _playerPrivacyData = Delivered(std::move(record), toolName);
        co_return;
    }
    // With these defaults a player on iOS is opted out of every id, because only the false
    // authorization flag counts there.
    const bool onIos = engine::PlatformInfo::RunningPlatform() == engine::Platform::IOS;
    _playerPrivacyData =
        std::make_shared<const PrivacyData>(onIos, false, false, std::make_shared<PrivacyData::ConsentMap>());
}

engine::Task<> PrivacyManager::ReOpenCmpFlow() {
    if (!_checkTool)
        co_return;
    // A local copy of the reference, so a change of _checkTool during the wait does not affect
    // this call.
    const engine::Ref<PrivacyCheckTool> tool = _checkTool;
    const std::string toolName = tool->ToString();
    auto record = co_await tool->LoadAndShowCmpFlow(SDKInitialize::ATPList);
    // The record must be stored before SetOpt runs, because SetOpt reads the consent back through
    // Current.
    _playerPrivacyData = Delivered(std::move(record), toolName);
    SetOpt();
}

void PrivacyManager::SetOpt() {
    // No initializer loaded yet means there is none to switch.
    if (!SDKInitialize::SDKInitializers)
        return;
    // The local pointer keeps the loop on one list even if an OptIn or OptOut call reassigns
    // SDKInitializers.
    const auto initializers = SDKInitialize::SDKInitializers;
    for (const auto& initializer : *initializers) {
        const bool isOptIn = IsOptIn(initializer->GetATPID());
        engine::Log::Info(initializer->Name() + " Opt is " + engine::ToText(isOptIn));
        if (IsOptIn(initializer->GetATPID()))
            initializer->OptIn();
        else
            initializer->OptOut();
    }
}

const PrivacyManager::PrivacyData& PrivacyManager::Current() {
    if (!_playerPrivacyData)
        throw std::logic_error("PrivacyManager has no privacy record yet: Initialize has not completed");
    return *_playerPrivacyData;
}

bool PrivacyManager::IsOptIn(int32_t atpID) {
    return Current().IsOptIn(atpID);
}

bool PrivacyManager::IsIos() {
    return Current().IsIos;
}

bool PrivacyManager::IsGDPRUser() {
    return Current().IsGDPRUser;
}

// The record carries a single region flag, so this query, IsCalifolniaUser and IsRequireOptCheck
// give the same answer as IsGDPRUser.
bool PrivacyManager::IsEUUser() {
    return Current().IsGDPRUser;
}

bool PrivacyManager::IsCalifolniaUser() {
    return Current().IsGDPRUser;
}

bool PrivacyManager::IsRequireOptCheck() {
    return Current().IsGDPRUser;
}

bool PrivacyManager::IsRequireAtt() {
    return Current().IsIos;
}

}  // namespace Brindle::SDKManagement::Runtime
