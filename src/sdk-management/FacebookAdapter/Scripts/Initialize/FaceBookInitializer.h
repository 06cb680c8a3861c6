#pragma once
// The social-network SDK's initializer: an asset of it in the resource folder "Initialize" is what
// start-up finds. Initialize starts the SDK (engine::kit::SocialSdk::Instance()); when the SDK calls
// back, the opt-in or opt-out data settings are applied, then the app's activation is reported,
// and the task completes at the next 0.1 s poll on the system clock (at once when the SDK called
// back inside its init call). No time-out: an SDK that never calls back keeps it pending.
//
// Data settings, in order:
//   OptIn:  auto app-event logging on,  advertiser-ID collection on,  data-processing options []
//   OptOut: auto app-event logging off, advertiser-ID collection off, options ["LDU"], country 1,
//           state 1000
// Later OptIn/OptOut calls (consent applied again) report no new activation.
//
// Editor-only: the creation-menu entry "SDKUtility/Initializer/FaceBook" (default asset name
// "New FaceBookInitializer") has no run-time counterpart.

#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/TypeName.h"
#include "sdk-management/Runtime/Initialize/SDKInitializer.h"

class FaceBookInitializer : public Brindle::SDKManagement::Runtime::SDKInitializer {
public:
    ENGINE_OBJECT_TYPE(FaceBookInitializer)

    engine::Task<> Initialize(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    /// The SDK's id in the additional-consent provider list.
    int32_t GetATPID() override { return 89; }
};
