#pragma once
// Jump: a position moves to its end along the straight line and hops above it.
//
// At eased progress p (the tween's ease, out-quad unless set):
//     value = start + (end - start) x p, plus power x 4q(1 - q) on y,  q = frac(p x jumps)
// so each of the `jumps` hops rises `power` above the line on an out-quad half and comes back on
// its mirror image. At the end the value is exactly `end`.

#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

/// The jump position at eased progress `progress`.
Vector3 JumpPosition(Vector3 start, Vector3 end, float power, int jumps, float progress);

template <class Access>
class JumpDriver final : public TweenDriver {
public:
    JumpDriver(Access access, Vector3 end, float power, int jumps)
        : _access(std::move(access)), _amount(end), _end(end), _power(power), _jumps(jumps < 1 ? 1 : jumps) {}

    bool TargetAlive() const override { return _access.IsAlive(); }
    void Start(bool relative) override {
        _start = _access.Read();
        _end = relative ? _start + _amount : _amount;
    }
    void Apply(float progress, bool snap) override {
        const Vector3 value = progress == 1.0f ? _end : JumpPosition(_start, _end, _power, _jumps, progress);
        _access.Write(snap ? SnapValue(value) : value);
    }
    void Restore() override { _access.Write(_start); }
    const void* Target() const override { return _access.TargetId; }

private:
    Access _access;
    Vector3 _amount, _end, _start;
    float _power;
    int _jumps;
};

/// A jump of the Vector3 position behind `access` to `end`.
template <class Get, class Set, class Alive>
Tween Jump(TweenEngine& engine, PropertyAccess<Get, Set, Alive> access, Vector3 end, float power, int jumps,
           float duration) {
    return engine.Create<JumpDriver<PropertyAccess<Get, Set, Alive>>>(duration, std::move(access), end, power,
                                                                      jumps);
}

}  // namespace engine::tween
