#pragma once
// engine::kit::MoveControl: walks a character on the ground plane. Each Move call is one frame of
// motion with the frame's scaled delta time, so game code calls it once per frame (a frame without
// a call leaves the character where it stands, unmoved by gravity too).
//
// The character is the CapsuleHitShape on the control's object, normally under a kinematic rigid
// body (so that trigger volumes see it). Motion is world-relative: the direction's x is world +X
// and its y world +Z. The horizontal velocity accelerates toward direction × MoveSpeed, the
// object turns (about world Y) toward the direction it moves in, and the capsule is swept along
// the motion so that it slides along the hit shapes in its way instead of passing through them,
// however fast it goes. Gravity (Physics::Gravity) pulls it down while nothing holds it; it stands
// on surfaces no steeper than SlopeLimit and keeps to the ground when walking down a slope.
// Triggers never block it. A missing capsule faults the call with MissingReferenceError.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {
class CapsuleHitShape;
}

namespace engine::kit {

class MoveControl : public Component {
public:
    ENGINE_OBJECT_TYPE(MoveControl)

    /// Target speed, world units per second; the direction given to Move only points.
    float MoveSpeed = 1.0f;
    /// Change of the horizontal velocity, units per second squared; 0 or less: at once.
    float Acceleration = 30.0f;
    /// Turning toward the motion, degrees per second; 0 or less: at once.
    float TurnSpeed = 720.0f;
    /// Steepest walkable surface, degrees from horizontal.
    float SlopeLimit = 45.0f;
    /// Gap kept between the capsule and what it touches, world units.
    float SkinWidth = 0.02f;
    bool UseGravity = true;
    /// Layers that block the character.
    uint32_t CollisionMask = Layers::AllLayers;

    /// One frame of motion toward `direction` (its length does not matter; (0, 0) stops).
    void Move(Vector2 direction);
    /// Horizontal speed of the last Move, world units per second (slowed by what it slid along).
    float CurrentSpeed() const;
    /// Velocity of the last Move, world units per second.
    Vector3 Velocity() const { return _velocity; }
    /// Whether the last Move ended standing on a walkable surface.
    bool IsGrounded() const { return _grounded; }

    void VisitFields(FieldVisitor& v) override;

private:
    CapsuleHitShape& Capsule() const;
    /// Sweeps the capsule by `move`, sliding along what it meets; returns how far it moved.
    Vector3 Slide(CapsuleHitShape& capsule, Vector3 move, bool horizontal);
    void Turn(Vector3 horizontalVelocity, float deltaTime);

    Vector3 _velocity;
    bool _grounded = false;
};

}  // namespace engine::kit
