#pragma once
// Rotation tweens with Euler end values. The rotation is interpolated linearly in Euler space from
// the start rotation's Euler angles (each in [0, 360)) and written as the rotation from those
// angles. How much is turned:
// - Fast, absolute end: the shortest way, each Euler component of the change wrapped into
//   [-180, 180].
// - Fast, relative end: the full amount given (1080 = three turns).
// - FastBeyond360: the whole difference end - start, also beyond a full turn.

#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

enum class RotateMode { Fast, FastBeyond360 };

namespace tween {

/// The change in Euler degrees that a rotation tween turns from `startEuler`.
Vector3 RotationChange(Vector3 startEuler, Vector3 endOrAmount, RotateMode mode, bool relative);

template <class Access>
class RotateDriver final : public TweenDriver {
public:
    RotateDriver(Access access, Vector3 endEuler, RotateMode mode)
        : _access(std::move(access)), _endOrAmount(endEuler), _mode(mode) {}

    bool TargetAlive() const override { return _access.IsAlive(); }
    void Start(bool relative) override {
        _startRotation = _access.Read();
        _startEuler = _startRotation.EulerAngles();
        _change = RotationChange(_startEuler, _endOrAmount, _mode, relative);
        _endRotation = Quaternion::Euler(relative ? _startEuler + _endOrAmount : _endOrAmount);
    }
    void Apply(float progress, bool) override {
        _access.Write(progress == 1.0f ? _endRotation : Quaternion::Euler(_startEuler + _change * progress));
    }
    void Restore() override { _access.Write(_startRotation); }
    const void* Target() const override { return _access.TargetId; }

private:
    Access _access;
    Vector3 _endOrAmount;
    RotateMode _mode;
    Quaternion _startRotation, _endRotation;
    Vector3 _startEuler, _change;
};

/// A tween of the rotation behind `access` (a Quaternion property) to the Euler angles `endEuler`.
template <class Get, class Set, class Alive>
Tween Rotate(TweenEngine& engine, PropertyAccess<Get, Set, Alive> access, Vector3 endEuler, float duration,
             RotateMode mode = RotateMode::Fast) {
    return engine.Create<RotateDriver<PropertyAccess<Get, Set, Alive>>>(duration, std::move(access), endEuler,
                                                                        mode);
}

}  // namespace tween
}  // namespace engine
