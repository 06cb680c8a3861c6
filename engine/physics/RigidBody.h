#pragma once
// engine::RigidBody: puts its object (and the hit shapes on it and below it) under the physics
// simulation. A kinematic body follows its transform; a dynamic body is moved by the simulation,
// which writes its transform after every physics step. Settings and the kinematic flag take effect
// from the next physics step. Velocities are world space: units per second, radians per second.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct BodyEntry;
class PhysicsWorldImpl;
}  // namespace detail

class RigidBody : public Component {
public:
    ENGINE_OBJECT_TYPE(RigidBody)

    float Mass = 1.0f;
    bool UseGravity = true;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    /// Mass-normalised kinetic energy below which the body may fall asleep; negative: never sleeps.
    float SleepThreshold = 0.005f;

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    /// An instant change of momentum (mass times velocity) through the centre of mass.
    /// Ignored by kinematic and unregistered bodies.
    void AddImpulse(Vector3 impulse);
    /// A force applied during the next physics step.
    void AddForce(Vector3 force);
    bool IsSleeping() const;
    void WakeUp();

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorldImpl;
    bool _kinematic = false;
    // Held while the body is outside the world, handed over when it enters.
    Vector3 _velocity, _angularVelocity;
    detail::BodyEntry* _entry = nullptr;
};

}  // namespace engine
