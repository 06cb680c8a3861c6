/*
 * Turns a touch into an add to the toucher's stack, followed by a jump into the slot.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePickUp.h"

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "engine/physics/HitShape.h"
#include "engine/tween/TransformTweens.h"

void ResourcePickUp::OnTriggerEnter(engine::HitShape& other) {
    auto container = other.GetTransform().Root().Owner().GetComponentInChildren<ResourceContainer>();
    if (!container || container->IsFull())
        return;
    // With its shape still on, a carried item could be touched again and join a second stack.
    if (auto shape = GetComponent<engine::HitShape>())
        shape->SetEnabled(false);
    container->AddResource(*this);
    engine::tween::JumpLocal(GetTransform(), {0, 0, 0}, 1, 1, 0.2f);
}
