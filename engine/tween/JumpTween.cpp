/*
 * Computes a point on a hopping path from progress alone.
 */
#include "engine/tween/JumpTween.h"

#include <cmath>

namespace engine::tween {

Vector3 JumpPosition(Vector3 start, Vector3 end, float power, int jumps, float progress) {
    Vector3 value = start + (end - start) * progress;
    const float phase = progress * static_cast<float>(jumps);
    // With 2 jumps, progress 0.25 gives q = 0.5, the top of the first hop.
    const float q = phase - std::floor(phase);
    value.y += power * 4.0f * q * (1.0f - q);
    return value;
}

}  // namespace engine::tween
