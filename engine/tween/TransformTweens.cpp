/*
 * Turns calls on a transform into tweens on the current TweenEngine. The tween makers wrap a
 * property through Of, which bundles getter, setter, liveness check and the transform's address,
 * and pass the result to To, Jump, Rotate, Punch or Shake. The last four read their start value
 * only in their driver's Start. KillTweensOf goes the other way, finding tweens by that same
 * address.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

namespace {

// The engine reads and writes only after the liveness check, so the raw pointer never dangles
// when used.
struct TransformAlive {
    Ref<Transform> ref;
    bool operator()() const { return static_cast<bool>(ref); }
};

// The address passed last becomes the tween's target, so tweens of different properties of one
// transform share a target and are killed together.
template <class Get, class Set>
auto Of(Transform& transform, Get get, Set set) {
    return Access(get, set, TransformAlive{Ref<Transform>(transform)}, &transform);
}

auto WorldPosition(Transform& t) {
    Transform* p = &t;
    return Of(
        t, [p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); });
}
auto LocalPosition(Transform& t) {
    Transform* p = &t;
    return Of(
        t, [p] { return p->LocalPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); });
}
auto LocalScale(Transform& t) {
    Transform* p = &t;
    return Of(
        t, [p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); });
}

// An axis other than 0 or 1 selects z. The reference points into v and is valid only as long as v
// is.
float& AxisOf(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Tweens one component of the world position as a float; the axis is a template argument, so the
// lambdas capture only the pointer.
template <int Axis>
Tween MoveAxis(Transform& t, float end, float duration) {
    Transform* p = &t;
    auto access = Of(
        t,
        [p] {
            Vector3 position = p->Position();
            return AxisOf(position, Axis);
        },
        [p](float v) {
            // The position is read afresh for each write, so the other two axes keep whatever was
            // last set on them. MoveX and MoveY can therefore run on one transform at the same
            // time.
            Vector3 position = p->Position();
            AxisOf(position, Axis) = v;
            p->SetPosition(position);
        });
    return To(TweenEngine::Current(), access, end, duration);
}

// RandomRange is a plain function pointer, and this gives it a function of exactly that signature.
float SharedRandomRange(float min, float max) {
    return Random::Range(min, max);
}

}  // namespace

Tween Move(Transform& t, Vector3 end, float duration) {
    return To(TweenEngine::Current(), WorldPosition(t), end, duration);
}
Tween MoveLocal(Transform& t, Vector3 end, float duration) {
    return To(TweenEngine::Current(), LocalPosition(t), end, duration);
}
Tween MoveX(Transform& t, float end, float duration) {
    return MoveAxis<0>(t, end, duration);
}
Tween MoveY(Transform& t, float end, float duration) {
    return MoveAxis<1>(t, end, duration);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return MoveAxis<2>(t, end, duration);
}

Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return Jump(TweenEngine::Current(), WorldPosition(t), end, power, jumps, duration);
}
Tween JumpLocal(Transform& t, Vector3 end, float power, int jumps, float duration) {
    return Jump(TweenEngine::Current(), LocalPosition(t), end, power, jumps, duration);
}

// For a Y turn from 0 to 270, Fast turns -90 and FastBeyond360 turns 270.
Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    auto access = Of(
        t, [p] { return p->Rotation(); }, [p](Quaternion q) { p->SetRotation(q); });
    return Rotate(TweenEngine::Current(), access, endEuler, duration, mode);
}
Tween RotateLocal(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    auto access = Of(
        t, [p] { return p->LocalRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); });
    return Rotate(TweenEngine::Current(), access, endEuler, duration, mode);
}

Tween Scale(Transform& t, Vector3 end, float duration) {
    return To(TweenEngine::Current(), LocalScale(t), end, duration);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}

// The punch is added to the local position, so its direction is in the parent's space.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, float vibrato, float elasticity) {
    return Punch(TweenEngine::Current(), LocalPosition(t), punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, float vibrato, float elasticity) {
    return Punch(TweenEngine::Current(), LocalScale(t), punch, duration, vibrato, elasticity);
}

// The offsets are drawn in the driver's Start, not in this call, so the order in which shakes
// start decides which random numbers each one gets.
Tween ShakePosition(Transform& t, float duration, const ShakeSettings& settings) {
    return Shake(TweenEngine::Current(), LocalPosition(t), duration, settings, &SharedRandomRange);
}

Sequence NewSequence() {
    return TweenEngine::Current().CreateSequence();
}

// Looks the engine up through the Try functions rather than Current, so that without a runtime or
// a tween engine the call does nothing and returns 0.
int KillTweensOf(const Transform& transform, bool complete) {
    TweenEngine* engine = nullptr;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        engine = runtime->TryService<TweenEngine>();
    }
    return engine == nullptr ? 0 : engine->KillTweensOf(&transform, complete);
}

}  // namespace engine::tween
