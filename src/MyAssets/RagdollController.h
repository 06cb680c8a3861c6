#pragma once
// Switches a character's limbs between animated and physical. The start step collects every hit
// shape and every rigid body on this object and its active descendants (self first, depth-first);
// limbs added or activated later are not covered. SetRagdoll(true) turns the hit shapes on and the
// bodies dynamic; SetRagdoll(false) turns the shapes off and the bodies kinematic, so they follow
// the animation again. SetForce gives every body the same impulse. Before the start step both
// act on nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"

class RagdollController : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(RagdollController)

    std::vector<engine::Ref<engine::HitShape>> _colliders;
    std::vector<engine::Ref<engine::RigidBody>> _rigidbodies;

    void SetRagdoll(bool value);
    /// Adds `v` to every body as an impulse (an instant change of momentum), in array order.
    void SetForce(engine::Vector3 v);

protected:
    void OnStart() override;
};
