#pragma once
// A state machine over an enumeration: one State record per named value of T, and the current
// value. It has no clock: its owner calls Update, FixedUpdate and LateUpdate from the frame loop,
// and each pushes the matching stream of the current state once. ChangeState signals the leaving of
// the old state and then the entering of the new one.
//
// The named values come from the engine's compile-time enum reflection (engine/core/Enum.h), which
// must see T whole: T is an 8-bit enum, or it declares its range with an engine::EnumRange
// specialisation beside its values; any other T does not compile, rather than silently getting no
// record (or the wrong starting state) for a value outside the probed range. The machine starts at
// the smallest named value, compared as signed integers, without pushing its OnEnter.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include "MyAssets/GameSystem/State.h"
#include "engine/core/Enum.h"
#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"

namespace GameSystem {

template <class T>
requires std::is_enum_v<T>
class StateMachine {
public:
    StateMachine() {
        static_assert(engine::EnumReflectedWhole<T>,
                      "give the state enum an 8-bit underlying type, or specialise engine::EnumRange "
                      "for it to cover every value it declares");
        static_assert(!engine::EnumEntries<T>().empty(), "a state machine needs at least one named value");
        // The reflection lists each value once, so no value can be added twice.
        bool first = true;
        for (const auto& entry : engine::EnumEntries<T>()) {
            _states.try_emplace(entry.first);
            if (first || Signed(entry.first) < Signed(_current))
                _current = entry.first;
            first = false;
        }
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    T GetCurrentState() const { return _current; }

    /// Leaves the current state and enters `state`; nothing when `state` is current. A value
    /// without a record is refused before anything is pushed (KeyNotFoundError).
    void ChangeState(T state) {
        if (state == _current)
            return;
        Record(state);  // refuse an unknown value before the exit push
        Record(_current).OnExit.OnNext();
        _current = state;
        Record(_current).OnEnter.OnNext();
    }

    /// The record of `state`, the same object on every call; KeyNotFoundError for a value that is
    /// not named in T.
    State& GetState(T state) { return Record(state); }

    void Update() { Record(_current).OnUpdate.OnNext(); }
    void FixedUpdate() { Record(_current).OnFixedUpdate.OnNext(); }
    void LateUpdate() { Record(_current).OnLateUpdate.OnNext(); }

protected:
    std::map<T, State> _states;
    T _current{};

private:
    static int64_t Signed(T value) {
        return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    }

    State& Record(T state) {
        auto it = _states.find(state);
        if (it == _states.end()) {
            throw engine::KeyNotFoundError("no state " + std::to_string(Signed(state)) + " in " +
                                           std::string(engine::TypeName<T>()));
        }
        return it->second;
    }
};

}  // namespace GameSystem
