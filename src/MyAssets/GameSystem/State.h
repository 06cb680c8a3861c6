#pragma once
// The record of one state of a StateMachine: five unit streams that the machine pushes. A push
// reaches every subscriber at once, inside the pushing call, in subscription order. The streams
// are never completed or replaced; the record lives as long as its machine, so a subscription made
// on it stays valid across any number of state changes.

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace GameSystem {

class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// Each time the machine enters this state through ChangeState.
    engine::rx::Subject<engine::rx::Unit> OnEnter;
    /// Each physics step while this state is current.
    engine::rx::Subject<engine::rx::Unit> OnFixedUpdate;
    /// Each frame while this state is current.
    engine::rx::Subject<engine::rx::Unit> OnUpdate;
    /// Each late frame while this state is current.
    engine::rx::Subject<engine::rx::Unit> OnLateUpdate;
    /// Each time the machine leaves this state through ChangeState.
    engine::rx::Subject<engine::rx::Unit> OnExit;
};

}  // namespace GameSystem
