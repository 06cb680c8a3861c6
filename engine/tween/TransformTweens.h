#pragma once
// Tweens of a transform, on the current runtime's tween engine. Each tween's target is the
// transform (kill-by-target finds it); the tween ends silently when the transform is destroyed.
// Durations are seconds of scaled game time; angles are Euler degrees. Every tween starts with the
// out-quad ease, no delay, one loop, an absolute end value and no snapping.
//
//     tween::Move(transform, {0, 2, -3}, 0.5f).SetEase(Ease::InOutSine);
//     tween::MoveZ(model, -2, 0.1f).SetRelative().SetEase(Ease::Linear);

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// Position. Move, MoveX/Y/Z and Jump work on the world position; the *Local forms on the local one.
// A single-axis move writes only its axis and leaves the others as they are at each update.
Tween Move(Transform& transform, Vector3 end, float duration);
Tween MoveLocal(Transform& transform, Vector3 end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
/// `jumps` hops of height `power` on the way to `end` (JumpTween.h).
Tween Jump(Transform& transform, Vector3 end, float power, int jumps, float duration);
Tween JumpLocal(Transform& transform, Vector3 end, float power, int jumps, float duration);

// Rotation to Euler end angles (RotateTween.h for the modes).
Tween Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform& transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale. A relative scale adds its amount (0.4 by 0.5 ends at 0.9).
Tween Scale(Transform& transform, Vector3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// Vibrations about the value read at start, ending exactly there (PunchTween.h, ShakeTween.h).
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, float vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform& transform, Vector3 punch, float duration, float vibrato = 10,
                 float elasticity = 1);
/// Shakes the local position; offsets are drawn from the engine's shared generator (Random.h).
Tween ShakePosition(Transform& transform, float duration, const ShakeSettings& settings);

/// A new, empty sequence on the current runtime's tween engine.
Sequence NewSequence();

/// Kills every top-level tween and sequence targeting `transform` (see TweenEngine::KillTweensOf).
int KillTweensOf(const Transform& transform, bool complete = false);

}  // namespace engine::tween
