#include "engine/kit/SocialSdk.h"

#include "engine/kit/FakeSocialSdk.h"

namespace engine::kit {
namespace {

std::shared_ptr<SocialSdk>& Slot() {
    static std::shared_ptr<SocialSdk> sdk = std::make_shared<FakeSocialSdk>();
    return sdk;
}

}  // namespace

SocialSdk& SocialSdk::Instance() {
    return *Slot();
}

void SocialSdk::SetInstance(std::shared_ptr<SocialSdk> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_shared<FakeSocialSdk>();
}

}  // namespace engine::kit
