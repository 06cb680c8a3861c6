/*
 * Both shots share one launch path: resolve the two references, take a pooled instance at the
 * muzzle, then overwrite its motion.
 */
#include "MyAssets/CombatPack/Weapon/Weapon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kit/PooledObjectManager.h"
#include "engine/physics/RigidBody.h"

ENGINE_REGISTER_TYPE(Weapon);

void Weapon::Shot() {
    Shot(_force);
}

void Weapon::Shot(engine::Vector3 force) {
    // Resolved before Get, so a missing reference faults without taking a bullet from the pool.
    const engine::Transform& muzzle = *_muzzle;
    const Ammo& bullet = *_bullet;
    engine::SceneObject& instance = engine::kit::PooledObjectManager::Current().Get(bullet, muzzle);
    engine::RigidBody& body = *instance.GetComponent<engine::RigidBody>();
    body.SetVelocity(force);
    // A reused body may still carry spin from its last flight.
    body.SetAngularVelocity(engine::Vector3::Zero());
}

void Weapon::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_muzzle", _muzzle);
    v("_bullet", _bullet);
    v("_force", _force);
}
