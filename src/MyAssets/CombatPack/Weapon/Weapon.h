#pragma once
// Launches pooled bullets. Shot(force) takes an instance of the bullet template from the
// pooled-object manager at the muzzle's world position and rotation, and sets its rigid body's
// velocity to `force` (world space, units per second: not turned with the muzzle) and its angular
// velocity to zero, so a reused bullet keeps no spin. Shot() uses the weapon's own _force.
//
// A missing muzzle or template faults the shot with engine::MissingReferenceError before any
// bullet is taken; a bullet without a rigid body faults it after the bullet has been placed.

#include "MyAssets/CombatPack/Ammo/Ammo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Weapon : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Weapon)

    void Shot();
    void Shot(engine::Vector3 force);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> _muzzle;
    engine::Ref<Ammo> _bullet;
    engine::Vector3 _force;
};
