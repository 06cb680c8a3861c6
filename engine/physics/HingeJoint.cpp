/*
 * Holds a hinge's settings and keeps the current physics world told of them. Each setter stores
 * its value and calls Changed, which may derive the connected anchor afresh and then marks the
 * joint dirty in that world. Enabling adds the joint to the world and disabling takes it out.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void HingeJoint::SetAxis(Vector3 axis) {
    _axis = axis;
    Changed();
}

void HingeJoint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    Changed();
}

void HingeJoint::SetConnectedBody(Ref<RigidBody> body) {
    _connectedBody = body;
    Changed();
}

// With automatic configuration on, Changed overwrites this value at once; it stays only while that
// is off.
void HingeJoint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    Changed();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    Changed();
}

void HingeJoint::Changed() {
    if (_autoConfigureConnectedAnchor) {
        // The anchor's point, in the connected body's space (world space without one).
        const Vector3 world = GetTransform().TransformPoint(_anchor);
        _connectedAnchor =
            _connectedBody ? _connectedBody->GetTransform().InverseTransformPoint(world) : world;
    }
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).MarkJointDirty(*this);
}

void HingeJoint::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Axis", _axis);
    v("Anchor", _anchor);
    v("ConnectedBody", _connectedBody);
    v("ConnectedAnchor", _connectedAnchor);
    v("AutoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
}

// Loading writes the fields without going through Changed, so the automatic anchor is derived
// here, before the world takes the joint.
void HingeJoint::OnEnable() {
    if (_autoConfigureConnectedAnchor)
        Changed();
    detail::ImplOf(PhysicsWorld::Current()).AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).RemoveJoint(*this);
}

}  // namespace engine
