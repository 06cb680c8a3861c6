/*
 * Timed calls start one of three file-local coroutines on the given component, and only the
 * repeating one hands back a handle to stop it. The remaining helpers do their work before
 * returning. Edge setters rewrite one half of a rectangle's offset pair and keep the other, axis
 * setters do the same with one world coordinate, and the angle functions turn atan2's radians into
 * degrees.
 */
#include "MyAssets/Extensions.h"

#include <cmath>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"

namespace {

// Each routine keeps its own copies of the arguments in its frame.
engine::Routine DelayedCall(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    // Calling an empty std::function would throw std::bad_function_call; this error names the
    // helper instead.
    if (!action)
        throw engine::MissingReferenceError("ExecWithDelay: the action is not set");
    action();
}

engine::Routine NextFrameCall(std::function<void()> action) {
    co_await engine::WaitForFrame();
    if (!action)
        throw engine::MissingReferenceError("ExecNextFrame: the action is not set");
    action();
}

engine::Routine RepeatedCall(float interval, std::function<void()> action) {
    while (true) {
        // Tested on each pass, so an empty action leaves the routine idling until stopped, where
        // the one-shot calls would fault.
        if (action)
            action();
        // The wait starts only after the action returns, so a late frame delays the following
        // calls instead of bunching them up.
        co_await engine::WaitForSeconds(interval);
    }
}

// Degrees per radian, as a single-precision factor.
constexpr float DegreesPerRadian = 57.29578f;

}  // namespace

void Extensions::ExecWithDelay(engine::Ref<engine::Component> self, float delay,
                               std::function<void()> action) {
    self->StartRoutine(DelayedCall(delay, std::move(action)));
}

void Extensions::ExecNextFrame(engine::Ref<engine::Component> self, std::function<void()> action) {
    self->StartRoutine(NextFrameCall(std::move(action)));
}

engine::RoutineHandle Extensions::ExecWithInterval(engine::Ref<engine::Component> self, float interval,
                                                   std::function<void()> action) {
    return self->StartRoutine(RepeatedCall(interval, std::move(action)));
}

engine::SceneObject& Extensions::Clone(engine::Ref<engine::SceneObject> obj) {
    engine::SceneObject& copy = engine::Instantiate(*obj);
    engine::Transform& from = obj->GetTransform();
    engine::Transform& to = copy.GetTransform();
    // The parent comes first because the local values below are relative to it.
    to.SetParent(from.Parent());
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalScale(from.LocalScale());
    return copy;
}

engine::SceneObject& Extensions::GetChild(engine::Ref<engine::SceneObject> self, int32_t index) {
    return self->GetTransform().GetChild(index).Owner();
}

void Extensions::SetLeft(engine::Ref<engine::RectTransform> rt, float left) {
    rt->SetOffsetMin({left, rt->OffsetMin().y});
}

void Extensions::SetRight(engine::Ref<engine::RectTransform> rt, float right) {
    // The upper-right offset grows outward, so the inward distance is negated: right = 10 stores x
    // = -10.
    rt->SetOffsetMax({-right, rt->OffsetMax().y});
}

void Extensions::SetTop(engine::Ref<engine::RectTransform> rt, float top) {
    rt->SetOffsetMax({rt->OffsetMax().x, -top});
}

void Extensions::SetBottom(engine::Ref<engine::RectTransform> rt, float bottom) {
    rt->SetOffsetMin({rt->OffsetMin().x, bottom});
}

void Extensions::SetOffsets(engine::Ref<engine::RectTransform> rt, float left, float top, float bottom,
                            float right) {
    rt->SetOffsetMin({left, bottom});
    rt->SetOffsetMax({-right, -top});
}

void Extensions::SetX(engine::Ref<engine::Transform> transform, float x) {
    // The whole position is read and written back, so the other two axes keep their values.
    engine::Vector3 position = transform->Position();
    position.x = x;
    transform->SetPosition(position);
}

void Extensions::SetY(engine::Ref<engine::Transform> transform, float y) {
    engine::Vector3 position = transform->Position();
    position.y = y;
    transform->SetPosition(position);
}

void Extensions::SetZ(engine::Ref<engine::Transform> transform, float z) {
    engine::Vector3 position = transform->Position();
    position.z = z;
    transform->SetPosition(position);
}

// Measures the direction from the first point to the second: (1, 1) to (1, 3) gives atan2(2, 0),
// about 90 degrees. Equal points give 0.
float Extensions::GetAngle(engine::Vector2 from, engine::Vector2 to) {
    return static_cast<float>(
               std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x))) *
           DegreesPerRadian;
}

float Extensions::GetAngle(engine::Vector2 v) {
    return static_cast<float>(std::atan2(static_cast<double>(v.y), static_cast<double>(v.x))) *
           DegreesPerRadian;
}
