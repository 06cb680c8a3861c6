/*
 * Computes the world-axis box around a hit shape and tells the physics world when a shape joins,
 * leaves or changes. Setters store a value and, only if it differs, call SettingsChanged, which
 * outdates the kept bounds and marks the shape's world entry. Bounds are worked out on demand from
 * the transform and the subclass's Geometry().
 */
#include "engine/physics/HitShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

/// World half extents of a local box of half size `half` turned by the rotation part of `m`.
Vector3 TurnedExtents(const Matrix4x4& rotation, Vector3 half) {
    // The matrix is stored by columns. Absolute values add up the reach of the box's three axes
    // along each world axis: half sizes (2, 1, 1) turned 90 degrees about Z give (1, 2, 1).
    auto at = [&](int r, int c) { return std::fabs(rotation.m[c * 4 + r]); };
    return {at(0, 0) * half.x + at(0, 1) * half.y + at(0, 2) * half.z,
            at(1, 0) * half.x + at(1, 1) * half.y + at(1, 2) * half.z,
            at(2, 0) * half.x + at(2, 1) * half.y + at(2, 2) * half.z};
}

/// Stores `value`; whether that changed the field. Plain comparisons: a NaN always counts as a
/// change, so such a shape is re-read.
bool Assign(Vector3& field, Vector3 value) {
    const bool same = field.x == value.x && field.y == value.y && field.z == value.z;
    field = value;
    return !same;
}

// Serves the bool, float and int settings; a float NaN counts as a change here too.
template <class T>
bool Assign(T& field, T value) {
    const bool same = field == value;
    field = value;
    return !same;
}

}  // namespace

engine::Bounds HitShape::Bounds() const {
    // Reading the version brings the placement up to date, as computing the bounds does, so the
    // transform's watchers are re-armed alike.
    const unsigned worldVersion = GetTransform().WorldVersion();
    // Compared for inequality only, so several changes between two calls cost one computation, and
    // a serial that wraps round still differs from the last one.
    if (worldVersion != _boundsWorldVersion || _settingsSerial != _boundsSettings) {
        _bounds = ComputeBounds();
        _boundsWorldVersion = worldVersion;
        _boundsSettings = _settingsSerial;
    }
    return _bounds;
}

// Sizes are scaled first and turned afterwards. The scale is taken without its sign, since
// mirroring a shape leaves its extents alike; the centre goes through the full transform.
engine::Bounds HitShape::ComputeBounds() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // Rotation alone: the scale is already in the half sizes and would otherwise count twice.
    const Matrix4x4 rotation = Matrix4x4::TRS(Vector3::Zero(), t.Rotation(), Vector3::One());
    const Vector3 center = t.TransformPoint(_center);
    const HitShapeGeometry g = Geometry();
    switch (g.Kind) {
        case HitShapeGeometry::Type::Box:
            // A size of (2, 4, 6) under scale (1, -2, 1) gives half sizes (1, 4, 3) before
            // turning.
            return {center,
                    TurnedExtents(rotation, Vector3::Scale(Vector3::Scale(g.Size, s), {0.5f, 0.5f, 0.5f}))};
        case HitShapeGeometry::Type::Sphere: {
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // under (1, 3, 2) becomes 1.5. Rotation doesn't matter.
            const float r = g.Radius * std::max({s.x, s.y, s.z});
            return {center, {r, r, r}};
        }
        case HitShapeGeometry::Type::Capsule: {
            // An out-of-range direction is pulled to the nearest axis, which also keeps the index
            // into sAxis valid.
            const int axis = std::clamp(g.Direction, 0, 2);
            const float sAxis[3] = {s.x, s.y, s.z};
            // The radius takes the larger scale of the two axes across the capsule. Along Y with
            // radius 0.5, height 2 and scale (1, 3, 2), the radius is 1 and the half segment 2 * 3
            // * 0.5 - 1 = 2.
            const float radius = g.Radius * std::max(sAxis[(axis + 1) % 3], sAxis[(axis + 2) % 3]);
            // A height too short for its two caps leaves no segment, and the bounds are those of a
            // sphere.
            const float halfSegment = std::max(g.Height * sAxis[axis] * 0.5f - radius, 0.0f);
            Vector3 segment;
            (axis == 0 ? segment.x : axis == 1 ? segment.y : segment.z) = halfSegment;
            // Only the segment between the cap centres is turned; the caps reach equally far in
            // every direction, so the radius is added afterwards.
            const Vector3 e = TurnedExtents(rotation, segment);
            return {center, {e.x + radius, e.y + radius, e.z + radius}};
        }
        case HitShapeGeometry::Type::Cylinder: {
            // The box around the cylinder, turned: it encloses the cylinder.
            const int axis = std::clamp(g.Direction, 0, 2);
            // Unlike the capsule, each half size is scaled by its own axis. Radius 0.5 and height
            // 4 along X give (2, 0.5, 0.5) before scaling.
            Vector3 half{g.Radius, g.Radius, g.Radius};
            (axis == 0 ? half.x : axis == 1 ? half.y : half.z) = g.Height * 0.5f;
            return {center, TurnedExtents(rotation, Vector3::Scale(half, s))};
        }
    }
    return {center, {}};
}

Ref<RigidBody> HitShape::AttachedRigidBody() const {
    return GetComponentInParent<RigidBody>();
}

void HitShape::IgnoreCollision(HitShape& other, bool ignore) {
    detail::ImplOf(PhysicsWorld::Current()).SetIgnored(*this, other, ignore);
}

void HitShape::SetCenter(Vector3 center) {
    if (Assign(_center, center))
        SettingsChanged();
}

void HitShape::SetTrigger(bool trigger) {
    if (Assign(_trigger, trigger))
        SettingsChanged();
}

// The serial grows even without a world entry, because Bounds() relies on it for disabled shapes
// too.
void HitShape::SettingsChanged() {
    ++_settingsSerial;
    if (_entry)
        _entry->World->MarkShapeChanged(*_entry);
}

// Loading bypasses the setters, so the change is marked here. Bounds() must not be asked for until
// the subclass has read its own fields, or the old size would be kept under the new serial.
void HitShape::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Center", _center);
    v("IsTrigger", _trigger);
    // One mark serves the subclass's fields read after these: the world reads the shape later.
    if (v.IsLoading())
        SettingsChanged();
}

void HitShape::OnEnable() {
    detail::ImplOf(PhysicsWorld::Current()).AddShape(*this);
}

void HitShape::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).RemoveShape(*this);
}

// Separate from OnDisable because ignored pairs outlast disabling and end only with the shape.
void HitShape::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).ForgetShape(*this);
}

// Fields a box doesn't use keep their defaults, so two box geometries compare equal exactly when
// their sizes do.
HitShapeGeometry BoxHitShape::Geometry() const {
    HitShapeGeometry g;
    g.Kind = HitShapeGeometry::Type::Box;
    g.Size = _size;
    return g;
}

void BoxHitShape::SetSize(Vector3 size) {
    if (Assign(_size, size))
        SettingsChanged();
}

void BoxHitShape::VisitFields(FieldVisitor& v) {
    HitShape::VisitFields(v);
    v("Size", _size);
}

HitShapeGeometry SphereHitShape::Geometry() const {
    HitShapeGeometry g;
    g.Kind = HitShapeGeometry::Type::Sphere;
    g.Radius = _radius;
    return g;
}

void SphereHitShape::SetRadius(float radius) {
    if (Assign(_radius, radius))
        SettingsChanged();
}

void SphereHitShape::VisitFields(FieldVisitor& v) {
    HitShape::VisitFields(v);
    v("Radius", _radius);
}

HitShapeGeometry AxialHitShape::AxialGeometry(HitShapeGeometry::Type kind) const {
    HitShapeGeometry g;
    g.Kind = kind;
    g.Radius = _radius;
    g.Height = _height;
    g.Direction = _direction;
    return g;
}

void AxialHitShape::SetRadius(float radius) {
    if (Assign(_radius, radius))
        SettingsChanged();
}

void AxialHitShape::SetHeight(float height) {
    if (Assign(_height, height))
        SettingsChanged();
}

// The value is kept as given; ComputeBounds clamps it when reading.
void AxialHitShape::SetDirection(int direction) {
    if (Assign(_direction, direction))
        SettingsChanged();
}

void AxialHitShape::VisitFields(FieldVisitor& v) {
    HitShape::VisitFields(v);
    v("Radius", _radius);
    v("Height", _height);
    v("Direction", _direction);
}

}  // namespace engine
