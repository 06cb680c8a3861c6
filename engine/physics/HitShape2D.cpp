/*
 * Registers 2D hit shapes with the 2D physics world while they are enabled, and describes each
 * one's form through Geometry(). The settings are public fields, so writing one notifies nobody
 * here; Geometry() copies the values as they stand at the call.
 */
#include "engine/physics/HitShape2D.h"

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {

void HitShape2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Offset", Offset);
    v("IsTrigger", IsTrigger);
}

void HitShape2D::OnEnable() {
    detail::ImplOf(PhysicsWorld2D::Current()).AddShape(*this);
}

// Without a current world there is nothing to leave, so this does not insist on one.
void HitShape2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::TryCurrent())
        detail::ImplOf(*world).RemoveShape(*this);
}

HitShape2DGeometry BoxHitShape2D::Geometry() const {
    HitShape2DGeometry g;
    g.Kind = HitShape2DGeometry::Type::Box;
    g.Size = Size;
    return g;
}

void BoxHitShape2D::VisitFields(FieldVisitor& v) {
    HitShape2D::VisitFields(v);
    v("Size", Size);
}

HitShape2DGeometry CircleHitShape2D::Geometry() const {
    HitShape2DGeometry g;
    g.Kind = HitShape2DGeometry::Type::Circle;
    g.Radius = Radius;
    return g;
}

void CircleHitShape2D::VisitFields(FieldVisitor& v) {
    HitShape2D::VisitFields(v);
    v("Radius", Radius);
}

}  // namespace engine
