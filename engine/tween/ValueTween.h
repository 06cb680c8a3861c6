#pragma once
// Tweens of a value reached through a getter and a setter: floats (fill amounts, slider values),
// vectors, colours (a material's colour property), anything with +, - and * float.
//
//     tween::To([&] { return bar.Value(); }, [&](float v) { bar.SetValue(v); }, 0.3f, 0.15f);
//
// The start value is read through the getter when the tween first runs.

#include <cmath>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenEngine.h"

namespace engine {
namespace tween {

/// Rounds to whole numbers for snapping; values that do not snap pass unchanged.
inline float SnapValue(float v) {
    return std::round(v);
}
inline Vector2 SnapValue(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
inline Vector3 SnapValue(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
template <class T>
T SnapValue(const T& v) {
    return v;
}

/// Animates a value from the one read at start to `end` (or start + `end` when relative).
template <class Access>
class ValueDriver final : public TweenDriver {
public:
    using Value = typename Access::Value;

    ValueDriver(Access access, Value end) : _access(std::move(access)), _end(end), _amount(end) {}

    bool TargetAlive() const override { return _access.IsAlive(); }
    void Start(bool relative) override {
        _start = _access.Read();
        _end = relative ? _start + _amount : _amount;
    }
    void Apply(float progress, bool snap) override {
        // Two writes rather than one of a joined value: the compiler then passes an unsnapped
        // vector straight from registers, not through a stack round trip that stalls every write.
        if (snap) {
            _access.Write(SnapValue(At(progress)));
        } else {
            _access.Write(At(progress));
        }
    }
    void Restore() override { _access.Write(_start); }
    const void* Target() const override { return _access.TargetId; }

private:
    Value At(float progress) const { return progress == 1.0f ? _end : _start + (_end - _start) * progress; }

    Access _access;
    Value _start{};
    Value _end;
    Value _amount;
};

/// A tween of the property behind `access` (see Access) to `end` over `duration` seconds.
template <class Get, class Set, class Alive>
Tween To(TweenEngine& engine, PropertyAccess<Get, Set, Alive> access,
         typename PropertyAccess<Get, Set, Alive>::Value end, float duration) {
    return engine.Create<ValueDriver<PropertyAccess<Get, Set, Alive>>>(duration, std::move(access), end);
}

template <class Get, class Set, class Alive>
Tween To(PropertyAccess<Get, Set, Alive> access, typename PropertyAccess<Get, Set, Alive>::Value end,
         float duration) {
    return To(TweenEngine::Current(), std::move(access), end, duration);
}

/// A tween through a getter and a setter of a target that cannot go away.
template <class Get, class Set>
Tween To(Get get, Set set, std::decay_t<std::invoke_result_t<Get&>> end, float duration) {
    return To(TweenEngine::Current(), Access(std::move(get), std::move(set)), end, duration);
}

}  // namespace tween
}  // namespace engine
