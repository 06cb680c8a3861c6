#pragma once
// The base of a level scene's manager component. It owns a StateMachine over T, made in the
// creation step through the overridable SetStateMachine, pumps it from the engine's frame,
// physics-step and late-frame steps, and moves the game between scenes in build order.
//
// A subclass fixes T and puts its own set-up in OnManagerCreate, which the creation step (final
// here) calls once the machine exists; likewise its frame, physics-step and late-frame steps go in
// OnManagerFrame, OnManagerPhysicsStep and OnManagerLateFrame, called after the machine's push. A manager
// whose SetStateMachine made no machine pumps nothing; its first step logs one error naming it.
//
// Clear and Restart request a single-mode load, which the runtime performs at the start of the
// next frame; the manager, its machine and every subscription on it go with the old scene.

#include <memory>

#include "MyAssets/GameSystem/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace GameSystem {

template <class T>
requires std::is_enum_v<T>
class GameManager : public engine::Component {
public:
    /// The machine, or nullptr before the creation step has made one.
    StateMachine<T>* GetStateMachine() const { return _stateMachine.get(); }

    /// Loads the next scene in build order; from the last one, build index 1 (index 0 is the
    /// start-up scene). From a scene outside the build list (index -1) this is build index 0.
    virtual void Clear() {
        const int index = engine::Scenes::ActiveBuildIndex();
        const int count = engine::Scenes::BuildCount();
        if (index == count - 1) {
            engine::Scenes::Load(1);
        } else {
            engine::Scenes::Load(engine::Scenes::ActiveBuildIndex() + 1);
        }
    }

    /// Loads the active scene again.
    virtual void Restart() { engine::Scenes::Load(engine::Scenes::ActiveBuildIndex()); }

protected:
    GameManager() = default;

    void OnCreate() final {
        SetStateMachine();
        OnManagerCreate();
    }
    /// The subclass's creation step, after the machine has been made.
    virtual void OnManagerCreate() {}

    /// Makes a new machine at T's smallest value; a second call drops the old machine with every
    /// subscription on its records.
    virtual void SetStateMachine() { _stateMachine = std::make_unique<StateMachine<T>>(); }

    // The steps pump the machine, then call the subclass's hook of the same step.
    void OnFrame() final {
        if (HasMachine())
            _stateMachine->Update();
        OnManagerFrame();
    }
    void OnPhysicsStep() final {
        if (HasMachine())
            _stateMachine->FixedUpdate();
        OnManagerPhysicsStep();
    }
    void OnLateFrame() final {
        if (HasMachine())
            _stateMachine->LateUpdate();
        OnManagerLateFrame();
    }
    virtual void OnManagerFrame() {}
    virtual void OnManagerPhysicsStep() {}
    virtual void OnManagerLateFrame() {}

private:
    bool HasMachine() {
        if (_stateMachine)
            return true;
        if (!_reportedMissingMachine) {
            _reportedMissingMachine = true;
            engine::Log::Error(ToString() +
                               ": the game manager has no state machine (its creation step made none)");
        }
        return false;
    }

    std::unique_ptr<StateMachine<T>> _stateMachine;
    bool _reportedMissingMachine = false;
};

}  // namespace GameSystem
