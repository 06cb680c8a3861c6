/*
 * Forwards a 3D body's calls to its Bullet rigid body while the world has given it an entry.
 * Without one, velocities are kept in the component's own fields, and impulses and forces are
 * dropped. Mass, gravity, drag and sleep changes are stored here and only queued with the world,
 * while the kinematic switch goes through at once. Calls that push a dynamic body also wake it
 * through the world, which must know that it has to step again.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

Vector3 RigidBody::Velocity() const {
    return _entry ? FromBt(_entry->Rigid->getLinearVelocity()) : _velocity;
}

// On a registered kinematic body only the field changes, so Velocity() keeps returning what Bullet
// holds.
void RigidBody::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    if (_entry && !_entry->Kinematic) {
        _entry->Rigid->setLinearVelocity(ToBt(velocity));
        _entry->World->Wake(*_entry->Rigid);
    }
}

Vector3 RigidBody::AngularVelocity() const {
    return _entry ? FromBt(_entry->Rigid->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
    _angularVelocity = radiansPerSecond;
    if (_entry && !_entry->Kinematic) {
        _entry->Rigid->setAngularVelocity(ToBt(radiansPerSecond));
        _entry->World->Wake(*_entry->Rigid);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    // Applied now, so that an impulse given right after the switch reaches a dynamic body.
    if (_entry)
        _entry->World->SyncBodySettings(*_entry);
}

void RigidBody::SettingsChanged() {
    if (_entry)
        _entry->World->MarkSettingsChanged(*_entry);
}

void RigidBody::SetMass(float mass) {
    _mass = mass;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
    _drag = drag;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    SettingsChanged();
}

void RigidBody::SetSleepThreshold(float threshold) {
    _sleepThreshold = threshold;
    SettingsChanged();
}

// Bullet divides by the mass it holds: at mass 2, an impulse of 10 adds 5 units per second. A
// SetMass still queued for the next step does not count yet.
void RigidBody::AddImpulse(Vector3 impulse) {
    if (!_entry || _entry->Kinematic)
        return;
    _entry->Rigid->applyCentralImpulse(ToBt(impulse));
    _entry->World->Wake(*_entry->Rigid);
}

void RigidBody::AddForce(Vector3 force) {
    if (!_entry || _entry->Kinematic)
        return;
    _entry->Rigid->applyCentralForce(ToBt(force));
    _entry->World->Wake(*_entry->Rigid);
}

// False for kinematic bodies and for those outside the world.
bool RigidBody::IsSleeping() const {
    return _entry && !_entry->Kinematic && !_entry->Rigid->isActive();
}

void RigidBody::WakeUp() {
    if (_entry)
        _entry->World->Wake(*_entry->Rigid);
}

void RigidBody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Mass", _mass);
    v("UseGravity", _useGravity);
    v("IsKinematic", _kinematic);
    v("Drag", _drag);
    v("AngularDrag", _angularDrag);
    v("SleepThreshold", _sleepThreshold);
    SettingsChanged();  // loading writes the fields directly
}

void RigidBody::OnEnable() {
    detail::ImplOf(PhysicsWorld::Current()).AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).RemoveBody(*this);
}

// Separate from OnDisable because the world can keep a disabled body's entry for its return.
void RigidBody::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).ForgetBody(*this);
}

}  // namespace engine
