/*
 * Works out a punch as a pure function of progress: VibrationSegments fixes the segment count
 * once, and PunchOffset finds the segment holding the progress and eases between the two offsets
 * that bound it.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

int VibrationSegments(float vibrato, float duration) {
    // The small bias keeps products such as 10 x 0.2f, a hair below 2 in float, at 2.
    const float moves = std::floor(vibrato * duration + 1e-4f);
    // A NaN product fails the comparison and gives 2; the cap keeps the cast, and segments *
    // (segments + 1) in PunchOffset, within int.
    return moves >= 2.0f ? static_cast<int>(std::min(moves, 1000.0f)) : 2;
}

namespace {

Vector3 Offset(Vector3 punch, int segments, float elasticity, int i) {
    if (i < 0 || i >= segments - 1) {
        return {};
    }
    if (i == 0) {
        return punch;
    }
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    // With 5 segments, offsets 1 to 3 scale by 3/4, 2/4 and 1/4.
    const float falloff = static_cast<float>(segments - 1 - i) / static_cast<float>(segments - 1);
    return punch * (sign * elasticity * falloff);
}

}  // namespace

Vector3 PunchOffset(Vector3 punch, int segments, float elasticity, float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float total = static_cast<float>(segments * (segments + 1)) / 2.0f;
    float begin = 0;
    for (int i = 0; i < segments; ++i) {
        const float end = begin + static_cast<float>(i + 1) / total;
        // The last segment takes whatever is left, even if rounding put its end just below 1.
        if (p < end || i == segments - 1) {
            const float u = std::clamp((p - begin) / (end - begin), 0.0f, 1.0f);
            const float eased = ApplyEase(Ease::OutQuad, u);
            const Vector3 from = Offset(punch, segments, elasticity, i - 1);
            return from + (Offset(punch, segments, elasticity, i) - from) * eased;
        }
        begin = end;
    }
    return {};
}

}  // namespace engine::tween
