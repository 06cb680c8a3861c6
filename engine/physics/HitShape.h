#pragma once
// Hit shapes: the collision volumes of a scene object, on the object's layer. A hit shape under a
// rigid body (on its object or a parent's) moves with that body; one without is a static collider
// that follows its transform. A trigger shape takes part in no collision and reports overlaps
// (OnTriggerEnter / OnTriggerExit) instead. Enabling and disabling take effect on queries at once.
// Sizes are in the object's local space and scale with its transform.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

namespace detail {
struct ShapeEntry;
class PhysicsWorldImpl;
}  // namespace detail

class RigidBody;

/// What a hit shape looks like, in its object's local space (unscaled).
struct HitShapeGeometry {
    enum class Type { Box, Sphere, Capsule, Cylinder };
    Type Kind = Type::Box;
    Vector3 Size;       // box: full size
    float Radius = 0;   // sphere, capsule
    float Height = 0;   // capsule: full height, caps included; cylinder: full height
    int Direction = 1;  // capsule and cylinder axis: 0 = X, 1 = Y, 2 = Z
    bool operator==(const HitShapeGeometry&) const = default;
};

class HitShape : public Component {
public:
    /// The shape's centre in the object's local space.
    Vector3 Center;
    bool IsTrigger = false;

    virtual HitShapeGeometry Geometry() const = 0;

    /// The world-axis box that encloses the shape at its current placement.
    engine::Bounds Bounds() const;
    /// The rigid body this shape moves with (on its object or a parent's), or none.
    Ref<RigidBody> AttachedRigidBody() const;
    /// Stops (or restores) collisions and trigger reports between this shape and `other`.
    /// Kept while either is disabled; forgotten when either is destroyed.
    void IgnoreCollision(HitShape& other, bool ignore = true);

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorldImpl;
    detail::ShapeEntry* _entry = nullptr;
};

class BoxHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(BoxHitShape)
    Vector3 Size = Vector3::One();
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

class SphereHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(SphereHitShape)
    float Radius = 0.5f;
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

class CapsuleHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(CapsuleHitShape)
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;  // 0 = X, 1 = Y, 2 = Z
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

/// A round prism. Along the view axis of a camera it is a disc on screen, so it fits what the
/// camera draws of a round object (a screw head seen from the front) however deep the object is.
class CylinderHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(CylinderHitShape)
    float Radius = 0.5f;
    float Height = 1.0f;
    int Direction = 1;  // 0 = X, 1 = Y, 2 = Z
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
