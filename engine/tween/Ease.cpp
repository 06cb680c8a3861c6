/*
 * Evaluates each easing curve in closed form, without state or clamping, so keeping t within [0,
 * 1] is up to the caller.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
        case Ease::InOutSine:
            return -(std::cos(3.14159265f * t) - 1.0f) / 2.0f;
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1.0f;
            // At t = 0, u is -1 and the sum is 1 - (s + 1) + s = 0.
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
    }
    return t;
}

}  // namespace engine
