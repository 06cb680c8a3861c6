#include "sdk-management/Runtime/Initialize/SDKInitialize.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "sdk-management/Runtime/Analytics/AnalyticsManager.h"
#include "sdk-management/Runtime/MobileAds/MobileAdsManager.h"
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"

namespace Brindle::SDKManagement::Runtime {

std::shared_ptr<const SDKInitialize::InitializerList> SDKInitialize::SDKInitializers;
std::shared_ptr<const SDKInitialize::AtpIdList> SDKInitialize::ATPList;

engine::Task<> SDKInitialize::LoadInitializer() {
    SDKInitializers =
        std::make_shared<const InitializerList>(engine::Resources::LoadAll<SDKInitializer>("Initialize"));
    auto ids = std::make_shared<AtpIdList>();
    for (const auto& initializer : *SDKInitializers)
        ids->push_back(initializer->GetATPID());
    ATPList = std::move(ids);
    co_return;
}

engine::Task<> SDKInitialize::InitializeSDK() {
    if (!SDKInitializers)
        throw std::logic_error("SDKInitialize::InitializeSDK: LoadInitializer has not run");
    // This run's list: a LoadInitializer from inside an initializer must not shift the indices.
    const auto initializers = SDKInitializers;
    std::vector<engine::Task<>> running(initializers->size());
    for (size_t i = 0; i < running.size(); ++i)
        running[i] = InitializeAdapter(initializers->at(i));
    if (!running.empty())
        co_await engine::WhenAll(running);

    const auto ads = engine::Resources::LoadAll<MobileAdsSDKAdapter>("Ads");
    if (!ads.empty())
        MobileAdsManager::SetAction(ads.front());
    const auto analytics = engine::Resources::LoadAll<AnalyticsSDKAdapter>("Analytics");
    if (!analytics.empty())
        AnalyticsManager::SetAction(analytics.front());
}

engine::Task<> SDKInitialize::InitializeAdapter(engine::Ref<SDKInitializer> target) {
    // "null" for an asset destroyed since it was loaded: the lines still appear, and the attempt
    // below fails like any other.
    const std::string text = target ? target->ToString() : std::string("null");
    engine::Log::Info("___" + text + " initialize");
    bool failed = false;
    try {
        const bool isOptIn = PrivacyManager::IsOptIn(target->GetATPID());
        co_await target->Initialize(isOptIn);
        // Asked again: the line shows the consent at the time the SDK finished.
        const bool nowOptIn = PrivacyManager::IsOptIn(target->GetATPID());
        engine::Log::Info("___" + text + " initialized with optInFlag:" + engine::ToText(nowOptIn));
    } catch (...) {
        failed = true;  // the failure's own message stays out of the log
    }
    if (failed)
        engine::Log::Error("___" + text + " initialize failed");
}

}  // namespace Brindle::SDKManagement::Runtime
