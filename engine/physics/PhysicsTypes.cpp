/*
 * Enters the concrete physics components in the type registry, with one call for each type.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/HitShape2D.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxHitShape>();
    TypeRegistry::Register<SphereHitShape>();
    TypeRegistry::Register<CapsuleHitShape>();
    TypeRegistry::Register<CylinderHitShape>();
    TypeRegistry::Register<RigidBody>();
    // Joint itself is not registered: of the joint classes, only its two subclasses declare
    // ENGINE_OBJECT_TYPE.
    TypeRegistry::Register<HingeJoint>();
    TypeRegistry::Register<ConeTwistJoint>();
    TypeRegistry::Register<BoxHitShape2D>();
    TypeRegistry::Register<CircleHitShape2D>();
    TypeRegistry::Register<RigidBody2D>();
}

}  // namespace engine
