#pragma once
// Desktop builds carry the engine's stand-in for the social-network SDK. This component, placed in
// the start-up scene, sets how long the stand-in takes to report its initialization, so the start-up
// behaves as with a real SDK (which calls back after a short while) without the adapter knowing.
// It acts in its creation step, before the start-up routine starts the SDK; with a real SDK
// installed it does nothing.

#include "engine/core/Component.h"

class SocialSdkStandIn : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(SocialSdkStandIn)

    /// Milliseconds on the system clock from the init call to the completion callback; 0 calls
    /// back inside the init call, a negative value never.
    int InitDelayMilliseconds = 250;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
};
