#include "engine/kit/SocialSdk.h"

#include "engine/core/Runtime.h"
#include "engine/kit/FakeSocialSdk.h"

namespace engine::kit {
namespace {

// The SDK belongs to a runtime: each test's runtime starts with a fresh stand-in.
struct SdkSlot final : RuntimeService {
    std::shared_ptr<SocialSdk> Sdk = std::make_shared<FakeSocialSdk>();
};

}  // namespace

SocialSdk& SocialSdk::Instance() {
    return *Runtime::Current().Service<SdkSlot>().Sdk;
}

void SocialSdk::SetInstance(std::shared_ptr<SocialSdk> sdk) {
    Runtime::Current().Service<SdkSlot>().Sdk = sdk ? std::move(sdk) : std::make_shared<FakeSocialSdk>();
}

}  // namespace engine::kit
