#pragma once
// Relays the application's pause, focus and quit notifications to three static callbacks that any
// code may add to. Its object is kept across scene loads from its creation on; every living
// instance relays, so with two handlers each subscriber hears every notification twice.

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

class ApplicationHandler : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ApplicationHandler)

    /// true when the application pauses, false when it resumes.
    static engine::Delegate<void(bool)> ApplicationPause;
    /// true when the application gains focus, false when it loses it.
    static engine::Delegate<void(bool)> ApplicationFocus;
    static engine::Delegate<void()> ApplicationQuit;

protected:
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};
