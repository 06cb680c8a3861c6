/*
 * Decides how many degrees per axis a rotation tween turns.
 */
#include "engine/tween/RotateTween.h"

namespace engine::tween {

Vector3 RotationChange(Vector3 startEuler, Vector3 endOrAmount, RotateMode mode, bool relative) {
    if (relative) {
        return endOrAmount;
    }
    const Vector3 change = endOrAmount - startEuler;
    if (mode == RotateMode::FastBeyond360) {
        return change;
    }
    // From 350 to 10 the difference is -340, which wraps to a turn of 20.
    return {math::WrapAngle(change.x), math::WrapAngle(change.y), math::WrapAngle(change.z)};
}

}  // namespace engine::tween
