/*
 * Keeps a component's lifecycle state and sends its callbacks when that state changes.
 * RefreshEnabledState compares the state last announced with the current one, so OnEnable and
 * OnDisable alternate. Nothing is announced before ComponentSteps::Create has run, so a refresh is
 * needed after it. Routines started here are tied to the component's alive token and registered
 * with the object model.
 */
#include "engine/core/Component.h"

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ObjectModel.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

SceneObject& Component::Owner() const {
    if (!_owner)
        throw MissingReferenceError("The component is not attached to a scene object");
    return *_owner;
}

Transform& Component::GetTransform() const {
    return Owner().GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && IsAlive() && _owner && _owner->IsAlive() && _owner->ActiveInHierarchy();
}

void Component::RefreshEnabledState() {
    const bool now = _created && IsActiveAndEnabled();
    if (now == _enabledState)
        return;
    // Stored before the callback, so a SetEnabled call made inside it compares against the new
    // state.
    _enabledState = now;
    Guarded(_owner ? _owner->Name() : "component", [&] {
        if (now) {
            OnEnable();
        } else {
            OnDisable();
        }
    });
}

// OnDisable runs while the component still counts as alive, and OnDestroy after it is marked
// destroyed. Kept connections are dropped last, so they still exist during both.
void Component::Destroyed() {
    if (_enabledState) {
        _enabledState = false;
        Guarded(_owner ? _owner->Name() : "component", [&] { OnDisable(); });
    }
    MarkDestroyed();
    if (_created)
        Guarded(_owner ? _owner->Name() : "component", [&] { OnDestroy(); });
    _keptConnections.clear();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto handle = routine.Release();
    auto state = handle.promise().State;
    state->Handle = handle;
    state->Owner = this;
    state->OwnerAlive = AliveToken();
    detail::ObjectModel::RegisterRoutine(state);
    // On an inactive component the caller still gets a handle, but to a routine already stopped
    // whose first step never ran.
    if (!IsActiveAndEnabled()) {
        state->Stopped = true;
        return RoutineHandle(state);
    }
    handle.resume();  // the first step runs inside this call
    // An error from the first step is logged here and ends the routine; it does not reach the
    // caller.
    if (state->Error) {
        state->Finished = true;
        LogFault(Owner().Name(), state->Error);
    } else if (handle.done()) {
        state->Finished = true;
    }
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    detail::ObjectModel::StopRoutinesOf(*this);
}

std::string Component::ToString() const {
    return (_owner ? _owner->Name() : Name()) + " (" + std::string(TypeName()) + ")";
}

void ComponentSteps::Create(Component& c) {
    if (c._created)
        return;
    // Set before the call, so OnCreate runs at most once even if it throws; Start does the same.
    c._created = true;
    c.OnCreate();
}

void ComponentSteps::Start(Component& c) {
    if (c._started)
        return;
    c._started = true;
    c.OnStart();
}

}  // namespace engine
