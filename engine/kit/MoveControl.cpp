#include "engine/kit/MoveControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Physics.h"

namespace engine::kit {

ENGINE_REGISTER_TYPE(MoveControl);

namespace {

constexpr int slideIterations = 4;
// Moves within two degrees of a surface's normal are taken as head-on (see Slide).
const float headOnCos = std::cos(2.0f * math::Deg2Rad);

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const Vector3 d = target - current;
    const float length = d.Length();
    if (maxStep <= 0 || length <= maxStep || length < 1e-6f)
        return target;
    return current + d * (maxStep / length);
}

}  // namespace

CapsuleHitShape& MoveControl::Capsule() const {
    Ref<CapsuleHitShape> capsule = GetComponent<CapsuleHitShape>();
    if (!capsule) {
        throw MissingReferenceError("MoveControl on '" + Owner().Name() +
                                    "' needs a CapsuleHitShape on its object");
    }
    return *capsule;
}

float MoveControl::CurrentSpeed() const {
    return Flat(_velocity).Length();
}

void MoveControl::Move(Vector2 direction) {
    CapsuleHitShape& capsule = Capsule();
    const float dt = Time::DeltaTime();
    if (!(dt > 0))
        return;
    Transform& t = GetTransform();
    const Vector3 start = t.Position();

    Vector3 wanted;
    const float length = direction.Length();
    if (length > 1e-6f)
        wanted = Vector3(direction.x, 0, direction.y) * (MoveSpeed / length);
    const Vector3 horizontal = MoveTowards(Flat(_velocity), wanted, Acceleration * dt);

    // Across the ground first, then down: a character standing on a slope does not slide off it.
    const Vector3 across = Slide(capsule, horizontal * dt, true);
    float fall = _velocity.y;
    if (UseGravity)
        fall += Physics::Gravity().y * dt;
    if (_grounded && fall < 0)
        fall = 0;  // standing: only the ground snap below moves it down
    // Walking down a slope keeps to it: look as far down as the slope limit lets the ground fall.
    const float snap = _grounded ? across.Length() * std::tan(SlopeLimit * math::Deg2Rad) + SkinWidth * 2 : 0;
    const float down = std::max(-fall * dt, 0.0f) + snap;
    _grounded = false;
    if (down > 0) {
        const auto hit = Physics::ShapeCast(capsule, -Vector3::Up(), down + SkinWidth, CollisionMask);
        const float walkable = std::cos(SlopeLimit * math::Deg2Rad);
        if (hit && hit->Normal.y >= walkable - 1e-4f) {
            t.SetPosition(t.Position() - Vector3::Up() * std::max(hit->Distance - SkinWidth, 0.0f));
            _grounded = true;
            fall = 0;
        } else if (-fall * dt > 0) {
            // Falling, or on a slope too steep to stand on: slide down it.
            Slide(capsule, Vector3(0, fall * dt, 0), false);
        }
    }
    if (fall > 0)
        Slide(capsule, Vector3(0, fall * dt, 0), false);

    const Vector3 moved = t.Position() - start;
    _velocity = Flat(moved) / dt;
    _velocity.y = _grounded ? 0 : fall;
    Turn(Flat(moved) / dt, dt);
}

Vector3 MoveControl::Slide(CapsuleHitShape& capsule, Vector3 move, bool horizontal) {
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    const float walkable = std::cos(SlopeLimit * math::Deg2Rad);
    const Vector3 original = move;
    for (int i = 0; i < slideIterations; ++i) {
        const float length = move.Length();
        if (length < 1e-6f)
            break;
        const Vector3 dir = move / length;
        const auto hit = Physics::ShapeCast(capsule, dir, length + SkinWidth, CollisionMask);
        if (!hit) {
            t.SetPosition(t.Position() + move);
            break;
        }
        const float travel = std::max(hit->Distance - SkinWidth, 0.0f);
        t.SetPosition(t.Position() + dir * travel);
        Vector3 normal = hit->Normal;
        if (horizontal && normal.y < walkable) {
            // A wall or a steep slope: slide along it without being lifted.
            normal = Flat(normal);
            if (normal.SqrLength() < 1e-8f)
                break;
            normal = normal.Normalized();
        }
        // Bullet's sweep normal against a flat face touched along a line (the capsule's side on a
        // wall) can be off by a degree, and by how much depends on the processor's rounding. Sliding
        // on such a normal would drift a character pushing straight into a wall sideways; a move
        // this close to head-on stops instead.
        if (Vector3::Dot(dir, normal) < -headOnCos)
            break;
        move = dir * (length - travel);
        move -= normal * Vector3::Dot(move, normal);
        // Never turn back against the wanted motion (a corner between two walls).
        if (Vector3::Dot(move, original) <= 0)
            break;
    }
    return t.Position() - start;
}

void MoveControl::Turn(Vector3 horizontalVelocity, float deltaTime) {
    if (horizontalVelocity.SqrLength() < 1e-6f)
        return;
    Transform& t = GetTransform();
    const float target = std::atan2(horizontalVelocity.x, horizontalVelocity.z) * math::Rad2Deg;
    const Vector3 forward = Flat(t.Forward());
    const float current =
        forward.SqrLength() > 1e-8f ? std::atan2(forward.x, forward.z) * math::Rad2Deg : target;
    const float delta = math::WrapAngle(target - current);
    const float maxTurn = TurnSpeed * deltaTime;
    const float yaw =
        (TurnSpeed <= 0 || std::fabs(delta) <= maxTurn) ? target : current + std::copysign(maxTurn, delta);
    t.SetRotation(Quaternion::Euler({0, yaw, 0}));
}

void MoveControl::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("MoveSpeed", MoveSpeed);
    v("Acceleration", Acceleration);
    v("TurnSpeed", TurnSpeed);
    v("SlopeLimit", SlopeLimit);
    v("SkinWidth", SkinWidth);
    v("UseGravity", UseGravity);
    v("CollisionMask", CollisionMask);
}

}  // namespace engine::kit
