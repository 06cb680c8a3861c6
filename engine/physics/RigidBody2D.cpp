/*
 * Enters and leaves the 2D world with the component's enabled state, and passes its two settings
 * to field visitors.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {

void RigidBody2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("IsKinematic", IsKinematic);
    v("GravityScale", GravityScale);
}

void RigidBody2D::OnEnable() {
    detail::ImplOf(PhysicsWorld2D::Current()).AddBody(*this);
}

void RigidBody2D::OnDisable() {
    // With no current world left there is nothing to leave.
    if (PhysicsWorld2D* world = PhysicsWorld2D::TryCurrent())
        detail::ImplOf(*world).RemoveBody(*this);
}

}  // namespace engine
