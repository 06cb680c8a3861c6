#pragma once
// The player's consent state, for the whole process. Start-up (SDKLoadSceneManager) awaits
// Initialize after SDKInitialize::LoadInitializer: the first PrivacyCheckTool of the resource folder
// "Privacy" delivers the record, or, without a tool, a default record is made (iOS flag from the
// running platform, not a GDPR user, no tracking authorization, no consent entries). The registry
// then asks IsOptIn for each initializer's ATP id. Game code reads the region flags and may show
// the consent flow again with ReOpenCmpFlow. Main thread only.
//
// Before the first Initialize has completed there is no record: IsOptIn and the region queries
// throw std::logic_error then.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace Brindle::SDKManagement::Runtime {

class PrivacyCheckTool;

class PrivacyManager {
public:
    /// One consent result. A new result replaces the whole record; nothing changes one after it is
    /// made.
    class PrivacyData {
    public:
        /// Consent per ATP id: true consented, false refused; no entry counts as not consented.
        using ConsentMap = std::map<int32_t, bool>;

        /// Keeps the map it is handed (shared, not copied). A null map is refused
        /// (std::invalid_argument): the opt-in rule reads it.
        PrivacyData(bool isIos, bool isGDPRUser, bool isATTAuthorized,
                    std::shared_ptr<ConsentMap> additionalConsentStatus);

        /// The opt-in rule: on iOS only IsATTAuthorized decides; elsewhere a player outside the
        /// GDPR is opted in for every id in a release build, and everyone else (GDPR users, and
        /// any player in a development build) goes by the map.
        bool IsOptIn(int32_t atpID) const;

        bool IsIos;
        bool IsGDPRUser;
        bool IsATTAuthorized;
        std::shared_ptr<ConsentMap> AdditionalConsentStatus;
    };

    /// For the package's start-up; completes within the call when there is no check tool. A tool
    /// that throws, fails, is canceled or delivers no record fails it; the record then stays.
    static engine::Task<> Initialize();
    /// For the package: the current record's IsOptIn.
    static bool IsOptIn(int32_t atpID);
    /// Shows the check tool's consent flow again, stores the new record and applies it to every
    /// initializer, logging "<asset name> Opt is <True|False>" before each one's OptIn or OptOut.
    /// Without a tool (never found, or destroyed) it completes at once and changes nothing.
    static engine::Task<> ReOpenCmpFlow();

    static bool IsIos();
    static bool IsGDPRUser();
    static bool IsEUUser();
    static bool IsCalifolniaUser();
    static bool IsRequireOptCheck();
    static bool IsRequireAtt();

private:
    static void SetOpt();
    static const PrivacyData& Current();

    static std::shared_ptr<const PrivacyData> _playerPrivacyData;
    static engine::Ref<PrivacyCheckTool> _checkTool;
};

}  // namespace Brindle::SDKManagement::Runtime
