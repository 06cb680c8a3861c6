#pragma once
// engine::AnimationClip: keyframed curves of the local position, rotation and scale of objects under
// an animator's object, found by their path relative to it ("Arm/Pickaxe"; "" is the animator's own
// object). Times are seconds from the clip's start; rotations are keyed as Euler angles in degrees
// and blended as rotations (shortest arc). Before the first key a curve holds its first value, after
// the last key its last value. A looping clip wraps its time at Length, a clip that does not loop
// holds its last pose.

#include <string>
#include <vector>

#include "engine/anim/AnimationAsset.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

/// Linear: straight between keys. Smooth: eases out of and into each key (zero slope at the keys).
enum class KeyInterpolation { Linear, Smooth };

struct Keyframe {
    float Time = 0;  // seconds
    Vector3 Value;   // a position, Euler angles in degrees, or a scale
    void VisitFields(FieldVisitor& v);
};

struct AnimationCurve {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalPosition;
    KeyInterpolation Interpolation = KeyInterpolation::Linear;
    std::vector<Keyframe> Keys;  // at least one, times strictly rising
    void VisitFields(FieldVisitor& v);

    /// The curve's value at `time` (seconds, already wrapped or clamped to the clip).
    Vector3 Sample(float time) const;
    /// The rotation at `time` for a rotation curve: the keys' rotations blended along the shortest arc.
    Quaternion SampleRotation(float time) const;

private:
    /// The pair of keys around `time` and the blend factor between them, interpolation applied.
    void Locate(float time, size_t& from, size_t& to, float& t) const;
};

class AnimationClip : public AnimationAsset {
public:
    ENGINE_OBJECT_TYPE(AnimationClip)

    float Length = 1;  // seconds, above 0
    bool Loop = false;
    std::vector<AnimationCurve> Curves;

    /// The clip-local time of a state that has played for `time` seconds: wrapped at Length when
    /// the clip loops, otherwise held at Length.
    float LocalTime(float time) const;

    void VisitFields(FieldVisitor& v) override;
    /// Refuses a length of 0 or less, a curve without keys, and key times that do not rise.
    void Validate() const override;
};

template <>
struct FieldCodec<Keyframe> : RecordCodec<Keyframe> {};
template <>
struct FieldCodec<AnimationCurve> : RecordCodec<AnimationCurve> {};

}  // namespace engine
