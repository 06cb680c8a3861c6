#pragma once
// Punch: a vibration of a vector property about its start value that ends exactly at the start.
//
// With n = max(2, floor(vibrato x duration)) segments, segment i (0-based) goes from offset
// o(i-1) to o(i), with o(-1) = 0 and
//     o(0) = punch,   o(i) = punch x (-1)^i x elasticity x (n-1-i)/(n-1) for 0 < i < n-1,
//     o(n-1) = 0.
// Segment i lasts (i+1) / (n(n+1)/2) of the time line (a quick hit, a slower settle) and follows
// the out-quad curve. The tween's own ease (out-quad unless set) shapes the time line on which
// the segments lie. With n = 2 the value reaches start + punch after a third of the time and is
// back at start at the end.

#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

/// Number of segments of a punch or shake of `duration` seconds with `vibrato` moves a second.
int VibrationSegments(float vibrato, float duration);

/// The punch offset from the start value at time-line progress `progress` (1 = the end: zero).
Vector3 PunchOffset(Vector3 punch, int segments, float elasticity, float progress);

template <class Access>
class PunchDriver final : public TweenDriver {
public:
    PunchDriver(Access access, Vector3 punch, int segments, float elasticity)
        : _access(std::move(access)), _punch(punch), _segments(segments), _elasticity(elasticity) {}

    bool TargetAlive() const override { return _access.IsAlive(); }
    void Start(bool) override { _start = _access.Read(); }
    void Apply(float progress, bool snap) override {
        const Vector3 value =
            progress == 1.0f ? _start : _start + PunchOffset(_punch, _segments, _elasticity, progress);
        _access.Write(snap ? SnapValue(value) : value);
    }
    void Restore() override { _access.Write(_start); }
    const void* Target() const override { return _access.TargetId; }

private:
    Access _access;
    Vector3 _punch;
    int _segments;
    float _elasticity;
    Vector3 _start;
};

/// A punch of the Vector3 property behind `access`.
template <class Get, class Set, class Alive>
Tween Punch(TweenEngine& engine, PropertyAccess<Get, Set, Alive> access, Vector3 punch, float duration,
            float vibrato = 10, float elasticity = 1) {
    return engine.Create<PunchDriver<PropertyAccess<Get, Set, Alive>>>(
        duration, std::move(access), punch, VibrationSegments(vibrato, duration), elasticity);
}

}  // namespace engine::tween
