/*
 * The object chases a lagging follow point, not the player itself, so small player movements
 * inside followDistance turn it without moving that point.
 */
#include "MyAssets/FollowTarget.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(FollowTarget);

void FollowTarget::OnCreate() {
    // Starting on the player makes the first distance zero, so the point rests until the player
    // moves out of range.
    _followPos = player->Position();
    _startRotation = GetTransform().Rotation();
}

void FollowTarget::OnFrame() {
    using engine::Vector3;
    const Vector3 p = player->Position();
    const float dt = engine::Time::DeltaTime();

    const Vector3 d = p - _followPos;
    const float dist = d.Length();
    if (dist > followDistance) {
        // Avoids dividing by a near-zero length, reachable when followDistance is tiny or
        // negative.
        const Vector3 n = dist > 0.00001f ? d / dist : Vector3::Zero();
        _followPos += n * speed * dt;
    }

    engine::Transform& t = GetTransform();
    const Vector3 f = t.Position();
    // With the object at the origin, a player at +z gives -90 degrees from atan2, so yaw 90 - 90 =
    // 0; one at +x gives 180, so yaw -270, the same as 90.
    const float yaw = std::atan2(f.z - p.z, f.x - p.x) * -57.29578f - 90.0f;
    t.SetRotation(_startRotation * engine::Quaternion::Euler({0, yaw, 0}));

    t.SetPosition(
        engine::math::SmoothDamp(f, _followPos, _velocity, _smoothTime, engine::math::Infinity, dt));
}

void FollowTarget::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("player", player);
    v("speed", speed);
    v("followDistance", followDistance);
}
