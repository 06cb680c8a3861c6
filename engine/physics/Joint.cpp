/*
 * Keeps the settings joints share, and the cone-twist limits, in step with the current physics
 * world. Setters end in Changed, which refreshes the automatic connected anchor and marks the
 * joint dirty; OnEnable and OnDisable add and remove it.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Joint::SetAxis(Vector3 axis) {
    _axis = axis;
    Changed();
}

void Joint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    Changed();
}

void Joint::SetConnectedBody(Ref<RigidBody> body) {
    _connectedBody = body;
    Changed();
}

void Joint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    Changed();
}

// Uses the poses at the time of the call. An unturned, unscaled object at (0, 3, 0) with anchor
// (0, 1, 0) gives the world point (0, 4, 0); for a like connected body at (0, 1, 0) that is stored
// as (0, 3, 0).
void Joint::Changed() {
    if (_autoConfigureConnectedAnchor) {
        // The anchor's point, in the connected body's space (world space without one).
        const Vector3 world = GetTransform().TransformPoint(_anchor);
        _connectedAnchor =
            _connectedBody ? _connectedBody->GetTransform().InverseTransformPoint(world) : world;
    }
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).MarkJointDirty(*this);
}

void Joint::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Axis", _axis);
    v("Anchor", _anchor);
    v("ConnectedBody", _connectedBody);
    v("ConnectedAnchor", _connectedAnchor);
    v("AutoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
}

void Joint::OnEnable() {
    if (_autoConfigureConnectedAnchor)
        Changed();
    detail::ImplOf(PhysicsWorld::Current()).AddJoint(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).RemoveJoint(*this);
}

// Both limits are stored before the one call to Changed. That call also derives an automatic
// connected anchor again, from wherever the bodies now stand.
void ConeTwistJoint::SetSwingLimits(float degrees1, float degrees2) {
    _swingLimit1 = degrees1;
    _swingLimit2 = degrees2;
    Changed();
}

void ConeTwistJoint::SetTwistLimit(float degrees) {
    _twistLimit = degrees;
    Changed();
}

void ConeTwistJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    v("SwingLimit1", _swingLimit1);
    v("SwingLimit2", _swingLimit2);
    v("TwistLimit", _twistLimit);
}

}  // namespace engine
