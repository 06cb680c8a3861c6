/*
 * Stores and tests a single preference key whose mere presence means acceptance, so even a stored
 * 0 would count as accepted.
 */
#include "sdk-management/Runtime/Privacy/PrivacyDataManager.h"

#include "engine/platform/Preferences.h"

namespace Brindle::SDKManagement::Runtime {

const std::string PrivacyDataManager::_initKey = "priv_accept";

void PrivacyDataManager::SetInit() {
    engine::Preferences::SetInt(_initKey, 1);
}

bool PrivacyDataManager::IsPrivacyAccepted() {
    return engine::Preferences::HasKey(_initKey);
}

}  // namespace Brindle::SDKManagement::Runtime
