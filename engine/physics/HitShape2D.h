#pragma once
// 2D hit shapes, in the object's XY plane. A shape under a RigidBody2D (on its object or a
// parent's) moves with it; one without is static and follows its transform. A trigger shape
// reports every 2D shape that starts to overlap it (OnTriggerEnter2D, on both objects, after the
// physics step); one side of the pair needs a RigidBody2D.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct Shape2DEntry;
class PhysicsWorld2DImpl;
}  // namespace detail

struct HitShape2DGeometry {
    enum class Type { Box, Circle };
    Type Kind = Type::Box;
    Vector2 Size;      // box: full size
    float Radius = 0;  // circle
    bool operator==(const HitShape2DGeometry&) const = default;
};

class HitShape2D : public Component {
public:
    Vector2 Offset;  // in the object's local space
    bool IsTrigger = false;

    virtual HitShape2DGeometry Geometry() const = 0;
    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld2DImpl;
    detail::Shape2DEntry* _entry = nullptr;
};

class BoxHitShape2D : public HitShape2D {
public:
    ENGINE_OBJECT_TYPE(BoxHitShape2D)
    Vector2 Size{1, 1};
    HitShape2DGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

class CircleHitShape2D : public HitShape2D {
public:
    ENGINE_OBJECT_TYPE(CircleHitShape2D)
    float Radius = 0.5f;
    HitShape2DGeometry Geometry() const override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
