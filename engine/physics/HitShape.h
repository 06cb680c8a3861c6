#pragma once
// Hit shapes: the collision volumes of a scene object, on the object's layer. A hit shape under a
// rigid body (on its object or a parent's) moves with that body; one without is a static collider
// that follows its transform. A trigger shape takes part in no collision and reports overlaps
// (OnTriggerEnter / OnTriggerExit) instead. Enabling and disabling take effect on queries at once.
// Sizes are in the object's local space and scale with its transform.
//
// Settings are properties, not fields: the world holds thousands of shapes, and comparing each
// one's settings before every step and query costs more than all else it does at rest. A setter
// that changes a value (and loading the fields) marks the shape dirty in its physics world, which
// re-reads only dirty shapes, once, before its next step or query, so a change still reaches the
// very next one. A shape outside a world (disabled, not yet enabled) is read afresh when it joins.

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
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    /// Built from the shape's settings; a subclass whose geometry comes from its own settings
    /// calls SettingsChanged() from their setters.
    virtual HitShapeGeometry Geometry() const = 0;

    /// The world-axis box that encloses the shape at its current placement. Kept until the
    /// transform's world version or a setting changes: every board asks at every take.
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
    /// Marks the shape dirty in its world (if it is in one): re-read before the next step or query.
    void SettingsChanged();

private:
    friend class detail::PhysicsWorldImpl;
    engine::Bounds ComputeBounds() const;

    Vector3 _center;
    bool _trigger = false;
    detail::ShapeEntry* _entry = nullptr;
    unsigned _settingsSerial = 0;  // grown by SettingsChanged
    // The last bounds, with the world version (0: none yet; versions start at 1) and the settings
    // serial they were computed at.
    mutable engine::Bounds _bounds;
    mutable unsigned _boundsWorldVersion = 0, _boundsSettings = 0;
};

class BoxHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(BoxHitShape)
    /// Full size along the object's local axes.
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vector3 _size = Vector3::One();
};

class SphereHitShape : public HitShape {
public:
    ENGINE_OBJECT_TYPE(SphereHitShape)
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    HitShapeGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

/// A round shape along an axis (capsules, cylinders): radius, height and the axis it lies along.
class AxialHitShape : public HitShape {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    /// The axis: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return _direction; }
    void SetDirection(int direction);
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit AxialHitShape(float height) : _height(height) {}
    /// The geometry of `kind` with this shape's radius, height and axis.
    HitShapeGeometry AxialGeometry(HitShapeGeometry::Type kind) const;

private:
    float _radius = 0.5f;
    float _height;
    int _direction = 1;
};

/// Its height is the full height, caps included.
class CapsuleHitShape : public AxialHitShape {
public:
    ENGINE_OBJECT_TYPE(CapsuleHitShape)
    CapsuleHitShape() : AxialHitShape(2.0f) {}
    HitShapeGeometry Geometry() const override { return AxialGeometry(HitShapeGeometry::Type::Capsule); }
};

/// A round prism. Along the view axis of a camera it is a disc on screen, so it fits what the
/// camera draws of a round object (a screw head seen from the front) however deep the object is.
class CylinderHitShape : public AxialHitShape {
public:
    ENGINE_OBJECT_TYPE(CylinderHitShape)
    CylinderHitShape() : AxialHitShape(1.0f) {}
    HitShapeGeometry Geometry() const override { return AxialGeometry(HitShapeGeometry::Type::Cylinder); }
};

}  // namespace engine
