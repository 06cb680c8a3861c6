/*
 * Turns the component's delay field into one of three completion modes of the fake social SDK when
 * the component is created.
 */
#include "sdk-management/SDKLoadScene/SocialSdkStandIn.h"

#include "engine/core/TypeRegistry.h"
#include "engine/kit/FakeSocialSdk.h"

ENGINE_REGISTER_TYPE(SocialSdkStandIn);

void SocialSdkStandIn::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("InitDelayMilliseconds", InitDelayMilliseconds);
}

void SocialSdkStandIn::OnCreate() {
    // The cast gives null when another implementation is installed, and that SDK is then left
    // untouched.
    auto* fake = dynamic_cast<engine::kit::FakeSocialSdk*>(&engine::kit::SocialSdk::Instance());
    if (!fake)
        return;
    using engine::kit::InitCompletion;
    if (InitDelayMilliseconds < 0)
        fake->SetInitCompletion(InitCompletion::Never);
    else if (InitDelayMilliseconds == 0)
        fake->SetInitCompletion(InitCompletion::Immediately);
    else
        fake->SetInitCompletion(InitCompletion::AfterDelay, InitDelayMilliseconds);
}
