#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

Vector3 RigidBody::Velocity() const {
    return _entry ? FromBt(_entry->Rigid->getLinearVelocity()) : _velocity;
}

void RigidBody::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    if (_entry && !_entry->Kinematic) {
        _entry->Rigid->setLinearVelocity(ToBt(velocity));
        _entry->Rigid->activate(true);
    }
}

Vector3 RigidBody::AngularVelocity() const {
    return _entry ? FromBt(_entry->Rigid->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
    _angularVelocity = radiansPerSecond;
    if (_entry && !_entry->Kinematic) {
        _entry->Rigid->setAngularVelocity(ToBt(radiansPerSecond));
        _entry->Rigid->activate(true);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    _kinematic = kinematic;
    // Applied now, so that an impulse given right after the switch reaches a dynamic body.
    if (_entry)
        detail::ImplOf(PhysicsWorld::Current()).SyncBodySettings(*_entry);
}

void RigidBody::AddImpulse(Vector3 impulse) {
    if (!_entry || _entry->Kinematic)
        return;
    _entry->Rigid->applyCentralImpulse(ToBt(impulse));
    _entry->Rigid->activate(true);
}

void RigidBody::AddForce(Vector3 force) {
    if (!_entry || _entry->Kinematic)
        return;
    _entry->Rigid->applyCentralForce(ToBt(force));
    _entry->Rigid->activate(true);
}

bool RigidBody::IsSleeping() const {
    return _entry && !_entry->Kinematic && !_entry->Rigid->isActive();
}

void RigidBody::WakeUp() {
    if (_entry)
        _entry->Rigid->activate(true);
}

void RigidBody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Mass", Mass);
    v("UseGravity", UseGravity);
    v("IsKinematic", _kinematic);
    v("Drag", Drag);
    v("AngularDrag", AngularDrag);
    v("SleepThreshold", SleepThreshold);
}

void RigidBody::OnEnable() {
    detail::ImplOf(PhysicsWorld::Current()).AddBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).RemoveBody(*this);
}

void RigidBody::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        detail::ImplOf(*world).ForgetBody(*this);
}

}  // namespace engine
