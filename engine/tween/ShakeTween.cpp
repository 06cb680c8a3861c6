/*
 * Splits a shake into a random part and a repeatable one: DrawShakeOffsets draws the offsets once,
 * and ShakeOffset then interpolates between them, so the same progress gives the same offset
 * throughout a tween.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

std::vector<Vector3> DrawShakeOffsets(const ShakeSettings& settings, int segments, RandomRange range) {
    std::vector<Vector3> offsets;
    // Needs at least 1 segment: with 0, the cast would turn -1 into a huge size.
    offsets.reserve(static_cast<size_t>(segments - 1));
    const float r = settings.Randomness;
    float angle = 0, turn = 0;
    for (int i = 0; i < segments - 1; ++i) {
        if (i == 0) {
            angle = range(0.0f, 360.0f);
            turn = range(-r, r);
        } else if (settings.Mode == ShakeRandomness::Full) {
            angle = angle + 180.0f + range(-r, r);
            turn = range(-r, r);
        } else {
            // The turn keeps its first value here, so the jolts stay on one line and nothing more
            // is drawn.
            angle += 180.0f;
        }
        float length = settings.Strength;
        if (settings.FadeOut) {
            length *= static_cast<float>(segments - 1 - i) / static_cast<float>(segments - 1);
        }
        const float a = angle * math::Deg2Rad;
        const Vector3 planar{std::cos(a) * length, std::sin(a) * length, 0};
        offsets.push_back(Quaternion::AngleAxis(turn, Vector3::Up()) * planar);
    }
    return offsets;
}

Vector3 ShakeOffset(const std::vector<Vector3>& offsets, float progress) {
    const int segments = static_cast<int>(offsets.size()) + 1;
    // NaN (from a NaN duration) counts as the start: as an index it would differ by processor.
    const float held = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    const float scaled = held * static_cast<float>(segments);
    // At progress 1, scaled equals segments; the limit keeps the last segment, with u = 1 and a
    // result of zero.
    const int i = std::min(static_cast<int>(scaled), segments - 1);
    const float u = scaled - static_cast<float>(i);
    const Vector3 from = i == 0 ? Vector3{} : offsets[static_cast<size_t>(i - 1)];
    const Vector3 to = i == segments - 1 ? Vector3{} : offsets[static_cast<size_t>(i)];
    return from + (to - from) * u;
}

}  // namespace engine::tween
