/*
 * Forwards the engine's pause, focus and quit calls to static delegates, so subscribers need no
 * handler instance. Destroying a handler leaves the subscriptions in place.
 */
#include "sdk-management/SDKLoadScene/ApplicationHandler.h"

#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ApplicationHandler);

engine::Delegate<void(bool)> ApplicationHandler::ApplicationPause;
engine::Delegate<void(bool)> ApplicationHandler::ApplicationFocus;
engine::Delegate<void()> ApplicationHandler::ApplicationQuit;

void ApplicationHandler::OnCreate() {
    // Keeps the whole owning object, so the components beside this one stay too.
    engine::KeepAcrossLoads(Owner());
}

// With no subscriber, Invoke does nothing.
void ApplicationHandler::OnApplicationPause(bool paused) {
    ApplicationPause.Invoke(paused);
}

void ApplicationHandler::OnApplicationFocus(bool focused) {
    ApplicationFocus.Invoke(focused);
}

void ApplicationHandler::OnApplicationQuit() {
    ApplicationQuit.Invoke();
}
