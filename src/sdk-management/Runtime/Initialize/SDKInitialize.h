#pragma once
// The registry of SDK initializers, for the package's start-up (SDKLoadSceneManager) and consent
// state (PrivacyManager). Start-up calls, awaiting each: LoadInitializer, PrivacyManager::
// Initialize, InitializeSDK. The lists live for the whole process; each LoadInitializer replaces
// them with new lists (a consent tool still holding the old ATP list keeps it unchanged).
//
// Log lines, with an initializer's default text form "<name> (<type>)":
//   info  "___<initializer> initialize"                       when it is started
//   info  "___<initializer> initialized with optInFlag:True"  when its task completes (the flag is
//                                                             asked again at that moment)
//   error "___<initializer> initialize failed"                when it throws or its task fails

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "sdk-management/Runtime/Initialize/SDKInitializer.h"

namespace Brindle::SDKManagement::Runtime {

class SDKInitialize {
public:
    using InitializerList = std::vector<engine::Ref<SDKInitializer>>;
    using AtpIdList = std::vector<int32_t>;

    /// Every SDKInitializer asset of "Initialize", in load order; null until LoadInitializer.
    static std::shared_ptr<const InitializerList> SDKInitializers;
    /// GetATPID() of each of them, same order and length (duplicates and -1 kept); null until
    /// LoadInitializer.
    static std::shared_ptr<const AtpIdList> ATPList;

    /// Fills both lists; never waits, so the task is complete (or faulted) on return. When a
    /// GetATPID throws, SDKInitializers holds the new list and ATPList keeps the old one.
    static engine::Task<> LoadInitializer();

    /// Starts every initializer back to back in list order, waits for all (not at all when there
    /// are none), then binds the first adapter of "Ads" to MobileAdsManager and the first of
    /// "Analytics" to AnalyticsManager, where there is one. A failing initializer costs only its
    /// own log lines; a failing hub binding faults the task (analytics is then not bound). Faults at
    /// once when LoadInitializer has not run. No time-out: a never-ready SDK keeps it waiting.
    static engine::Task<> InitializeSDK();

    /// Starts one initializer with its opt-in flag and logs the outcome; never faults.
    static engine::Task<> InitializeAdapter(engine::Ref<SDKInitializer> target);
};

}  // namespace Brindle::SDKManagement::Runtime
