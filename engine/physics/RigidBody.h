#pragma once
// engine::RigidBody: puts its object (and the hit shapes on it and below it) under the physics
// simulation. A kinematic body follows its transform; a dynamic body is moved by the simulation,
// which writes its transform after every physics step. Velocities are world space: units per
// second, radians per second.
//
// Settings (mass, gravity, drag, sleep threshold) sit behind setters, not in public fields: a
// setter tells the body's world, which re-applies only the bodies told so before its next step,
// instead of comparing every body's settings at every step. They take effect from the next step;
// loading the fields tells the world too. The kinematic flag is switched at once (SetKinematic).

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

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Drag per second against moving (Drag) and turning (AngularDrag); 0: none.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Mass-normalised kinetic energy below which the body may fall asleep; negative: never sleeps.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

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
    void SettingsChanged();

    float _mass = 1.0f;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = 0.005f;
    bool _kinematic = false;
    // Held while the body is outside the world, handed over when it enters.
    Vector3 _velocity, _angularVelocity;
    detail::BodyEntry* _entry = nullptr;
};

}  // namespace engine
