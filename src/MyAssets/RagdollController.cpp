/*
 * Works on two lists gathered once at the start step, so that switching or pushing the limbs needs
 * no new search of the hierarchy.
 */
#include "MyAssets/RagdollController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(RagdollController);

void RagdollController::OnStart() {
    _colliders = Owner().GetComponentsInChildren<engine::HitShape>();
    _rigidbodies = Owner().GetComponentsInChildren<engine::RigidBody>();
}

void RagdollController::SetRagdoll(bool value) {
    for (const auto& collider : _colliders)
        collider->SetEnabled(value);
    for (const auto& body : _rigidbodies)
        body->SetKinematic(!value);
}

void RagdollController::SetForce(engine::Vector3 v) {
    // Each body gets the whole of v, not a share: ten bodies receive ten times v in total.
    for (const auto& body : _rigidbodies)
        body->AddImpulse(v);
}
