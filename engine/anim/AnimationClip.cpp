/*
 * Samples keyframed curves and checks clip data before it is played. A state's running time goes
 * through LocalTime first, and the result is then passed to each curve's Sample or SampleRotation.
 * Both samplers rely on Locate, which picks two keys and a blend factor. They do not test for
 * missing or unordered keys, so Validate has to pass before a clip is sampled.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Keyframe::VisitFields(FieldVisitor& v) {
    v("Time", Time);
    v("Value", Value);
}

void AnimationCurve::VisitFields(FieldVisitor& v) {
    v("Path", Path);
    v("Property", Property);
    v("Interpolation", Interpolation);
    v("Keys", Keys);
}

void AnimationCurve::Locate(float time, size_t& from, size_t& to, float& t) const {
    // The first key later than `time`; keys are few, and sorted by Validate's rule.
    const auto later = std::upper_bound(Keys.begin(), Keys.end(), time,
                                        [](float x, const Keyframe& k) { return x < k.Time; });
    // Outside the keys both indices name the same end key. The key list must not be empty here, or
    // index 0 would be read from nothing.
    if (later == Keys.begin()) {
        from = to = 0;
        t = 0;
        return;
    }
    if (later == Keys.end()) {
        from = to = Keys.size() - 1;
        t = 0;
        return;
    }
    to = static_cast<size_t>(later - Keys.begin());
    from = to - 1;
    // Strictly rising times keep the divisor above 0. With keys at 1 s and 3 s, time 1.5 gives t =
    // 0.25, which Smooth turns into 0.15625.
    t = (time - Keys[from].Time) / (Keys[to].Time - Keys[from].Time);
    if (Interpolation == KeyInterpolation::Smooth)
        t = t * t * (3 - 2 * t);
}

Vector3 AnimationCurve::Sample(float time) const {
    size_t from = 0, to = 0;
    float t = 0;
    Locate(time, from, to, t);
    return Vector3::Lerp(Keys[from].Value, Keys[to].Value, t);
}

Quaternion AnimationCurve::SampleRotation(float time) const {
    size_t from = 0, to = 0;
    float t = 0;
    Locate(time, from, to, t);
    const Quaternion a = Quaternion::Euler(Keys[from].Value);
    if (from == to)
        return a;
    return Quaternion::Slerp(a, Quaternion::Euler(Keys[to].Value), t);
}

float AnimationClip::LocalTime(float time) const {
    if (Loop) {
        // fmod keeps the sign of its first argument: with Length 2, time -0.5 gives -0.5 and is
        // moved up to 1.5.
        const float wrapped = std::fmod(time, Length);
        return wrapped < 0 ? wrapped + Length : wrapped;
    }
    return std::clamp(time, 0.0f, Length);
}

void AnimationClip::VisitFields(FieldVisitor& v) {
    v("Length", Length);
    v("Loop", Loop);
    v("Curves", Curves);
}

void AnimationClip::Validate() const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(Length > 0))
        throw AnimationDataError("$.fields.Length", "a clip's length must be above 0 seconds");
    for (size_t c = 0; c < Curves.size(); ++c) {
        const std::string at = "$.fields.Curves[" + std::to_string(c) + "]";
        const auto& keys = Curves[c].Keys;
        if (keys.empty())
            throw AnimationDataError(at + ".Keys", "a curve needs at least one key");
        for (size_t k = 1; k < keys.size(); ++k) {
            if (!(keys[k].Time > keys[k - 1].Time)) {
                throw AnimationDataError(at + ".Keys[" + std::to_string(k) + "].Time",
                                         "key times must rise from key to key");
            }
        }
    }
}

}  // namespace engine
