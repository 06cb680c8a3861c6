/*
 * Starts the social SDK and turns its completion callback into an awaitable task. Initialize and
 * the callback share one heap record: the callback applies the consent settings through OptIn or
 * OptOut, reports activation, then raises a flag that the coroutine polls.
 */
#include "sdk-management/FacebookAdapter/Scripts/Initialize/FaceBookInitializer.h"

#include <memory>
#include <optional>

#include "engine/async/TaskScheduler.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kit/SocialSdk.h"

ENGINE_REGISTER_TYPE(FaceBookInitializer);

namespace {

/// Shared by one Initialize call and the SDK's completion callback.
struct Completion {
    bool isOptIn;
    engine::Ref<FaceBookInitializer> initializer;
    bool isInitialized = false;
};

void OnInitComplete(Completion& completion) {
    if (completion.isOptIn)
        completion.initializer->OptIn();
    else
        completion.initializer->OptOut();
    engine::kit::SocialSdk::Instance().ActivateApp();
    // Set last: a failure above leaves the task pending, as the SDK never finished for us.
    completion.isInitialized = true;
}

}  // namespace

engine::Task<> FaceBookInitializer::Initialize(bool isOptIn) {
    constexpr int pollMilliseconds = 100;
    // Both the coroutine and the SDK's callback hold this record, so it stays valid for a callback
    // that arrives after the task has been dropped.
    const auto completion = std::make_shared<Completion>(Completion{isOptIn, this});
    engine::kit::SocialSdk::Instance().Init([completion] { OnInitComplete(*completion); }, nullptr,
                                            std::nullopt);
    // A callback that comes 250 ms after Init is noticed at the check near 300 ms.
    while (!completion->isInitialized)
        co_await engine::Delay(pollMilliseconds);
}

// Sets the same three options as OptOut, so neither leaves a setting of the other standing when
// consent changes.
void FaceBookInitializer::OptIn() {
    auto& sdk = engine::kit::SocialSdk::Instance();
    sdk.SetAutoLogAppEventsEnabled(true);
    sdk.SetAdvertiserIdCollectionEnabled(true);
    sdk.SetDataProcessingOptions({});
}

void FaceBookInitializer::OptOut() {
    auto& sdk = engine::kit::SocialSdk::Instance();
    sdk.SetAutoLogAppEventsEnabled(false);
    sdk.SetAdvertiserIdCollectionEnabled(false);
    sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
}
