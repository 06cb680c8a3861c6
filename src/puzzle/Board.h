#pragma once
// Board: a plate of the level held by screws. It starts fixed (a kinematic rigid body). One frame
// after each take's hit-shape switch-off (BoltsManager::ScrewPickTime, then one frame), a fixed
// board counts the pins that overlap its box: the enabled hit shapes on the layer "Environment".
// With exactly one it stops colliding with that pin, turns dynamic and hangs on a hinge about its
// local Z axis through the pin; with none or several it stays fixed. A hinged board whose pin's
// screw is taken loses the hinge and falls. A board is hinged at most once.
//
// Only a take can change a fixed board's pins, and only a take of a screw whose hit shape reaches
// the board's box: after its first test a board tests again only after such takes (noted when the
// take happens, while the screw is still in place), so a take costs a test of the nearby boards
// only.
//
// Scene set-up: a rigid body on the board's object (kinematic), a box hit shape on it or a child
// (not on "Environment"); the board's object is neither scaled nor turned against its pins, so the
// hinge lands on the pin's origin.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"

class Screw;

class Board : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Board)

    engine::Ref<engine::BoxHitShape> Collider() const { return _collider; }
    engine::Ref<engine::RigidBody> Rigidbody() const { return _rigidbody; }
    /// The hinge while the board hangs on its last pin; absent before and after.
    engine::Ref<engine::HingeJoint> Joint() const { return _joint; }

private:
    /// Caches the body and box, keeps the body awake, and subscribes to the take events.
    void OnStart() override;
    /// The pin test and, with exactly one pin, the hinge.
    void SetPhysics();
    /// Whether `shape` may reach the box the pin test looks in (a bounding sphere of it).
    bool MayTouchPinBox(const engine::HitShape& shape) const;
    /// Whether the take of `screw` asks for a pin test (and forgets it).
    bool TakeNeedsPinTest(const Screw* screw);

    engine::Ref<engine::BoxHitShape> _collider;
    engine::Ref<engine::RigidBody> _rigidbody;
    engine::Ref<engine::HingeJoint> _joint;
    // The hit shapes the last pin test found; kept so that the test reuses its capacity.
    std::vector<engine::Ref<engine::HitShape>> _pins;
    bool _pinsTested = false;
    // Taken screws whose hit shape reached the box, until their take's pin test.
    std::vector<const Screw*> _pinTakes;
};
