#pragma once
// Shake: random jolts of a vector property about its start value, ending exactly at the start.
//
// With n = max(2, floor(vibrato x duration)) equal segments, the value moves linearly from offset
// to offset: o(-1) = 0, o(0) .. o(n-2) drawn when the tween starts, o(n-1) = 0. Each drawn offset
// has length s(i) = strength (with fade-out: strength x (n-1-i)/(n-1)) and direction
//     turnY(b(i)) x (cos a(i), sin a(i), 0)
// (a direction in the XY plane turned about the Y axis by b(i) degrees). Draws, in this order,
// from the random range function given (the engine's shared generator for transforms):
// - Full randomness: a(0) = range(0, 360); a(i) = a(i-1) + 180 + range(-r, r) for i > 0;
//   b(i) = range(-r, r) drawn right after each a(i); r = randomness in degrees.
// - Harmonic: a(0) and b(0) drawn as above; later offsets alternate along that line:
//   a(i) = a(0) + 180 i, b(i) = b(0).
// The tween's own ease shapes the time line on which the segments lie.

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace engine {

enum class ShakeRandomness { Full, Harmonic };

namespace tween {

/// Draws a float in [min, max].
using RandomRange = float (*)(float min, float max);

struct ShakeSettings {
    float Strength = 1;
    float Vibrato = 10;
    float Randomness = 90;  // degrees
    bool FadeOut = true;
    ShakeRandomness Mode = ShakeRandomness::Full;
};

/// The n - 1 drawn offsets (the last offset, zero, is implied).
std::vector<Vector3> DrawShakeOffsets(const ShakeSettings& settings, int segments, RandomRange range);
/// The offset from the start value at time-line progress `progress` (1 = the end: zero).
Vector3 ShakeOffset(const std::vector<Vector3>& offsets, float progress);

template <class Access>
class ShakeDriver final : public TweenDriver {
public:
    ShakeDriver(Access access, ShakeSettings settings, int segments, RandomRange range)
        : _access(std::move(access)), _settings(settings), _segments(segments), _range(range) {}

    bool TargetAlive() const override { return _access.IsAlive(); }
    void Start(bool) override {
        _start = _access.Read();
        _offsets = DrawShakeOffsets(_settings, _segments, _range);
    }
    void Apply(float progress, bool snap) override {
        const Vector3 value = progress == 1.0f ? _start : _start + ShakeOffset(_offsets, progress);
        _access.Write(snap ? SnapValue(value) : value);
    }
    void Restore() override { _access.Write(_start); }
    const void* Target() const override { return _access.TargetId; }

private:
    Access _access;
    ShakeSettings _settings;
    int _segments;
    RandomRange _range;
    Vector3 _start;
    std::vector<Vector3> _offsets;
};

/// A shake of the Vector3 property behind `access`, drawing from `range`.
template <class Get, class Set, class Alive>
Tween Shake(TweenEngine& engine, PropertyAccess<Get, Set, Alive> access, float duration,
            const ShakeSettings& settings, RandomRange range) {
    return engine.Create<ShakeDriver<PropertyAccess<Get, Set, Alive>>>(
        duration, std::move(access), settings, VibrationSegments(settings.Vibrato, duration), range);
}

}  // namespace tween
}  // namespace engine
