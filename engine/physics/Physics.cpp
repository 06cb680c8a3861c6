/*
 * Holds no state of its own: calls go to the current runtime's physics world, looked up anew each
 * time, or to the shape itself. The queries bring moved bodies and shapes up to date before they
 * search. The trigger setting lives on the world, and OverlapBox and Raycast read it at each call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

std::vector<Ref<HitShape>> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                               uint32_t layerMask) {
    std::vector<Ref<HitShape>> hits;
    OverlapBox(center, halfExtents, orientation, layerMask, hits);
    return hits;
}

void Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                         std::vector<Ref<HitShape>>& hits) {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.OverlapBox(center, halfExtents, orientation, layerMask, world.QueriesHitTriggers, hits);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Current();
    return world.Raycast(ray, maxDistance, layerMask, world.QueriesHitTriggers);
}

std::optional<RaycastHit> Physics::ShapeCast(const HitShape& shape, Vector3 direction, float maxDistance,
                                             uint32_t layerMask) {
    // The trigger setting is not passed, since the sweep's own filter rejects triggers whatever it
    // says.
    return detail::ImplOf(PhysicsWorld::Current()).ShapeCast(shape, direction, maxDistance, layerMask);
}

Ref<HitShape> Physics::PickShape(Vector2 screenPoint) {
    Ref<Camera> camera = Camera::Main();
    if (!camera)
        return {};
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // The false leaves triggers out even with QueriesHitTriggers on. Raycast caps its length at
    // 10000, so a FarClip of 20000 still searches only 10000 units.
    auto hit = PhysicsWorld::Current().Raycast(ray, camera->FarClip, Layers::AllLayers, false);
    return hit ? hit->Shape : Ref<HitShape>();
}

void Physics::IgnoreCollision(HitShape& a, HitShape& b, bool ignore) {
    a.IgnoreCollision(b, ignore);
}

bool Physics::GetIgnoreCollision(const HitShape& a, const HitShape& b) {
    // Pairs are keyed in address order, so swapping a and b gives the same answer.
    return detail::ImplOf(PhysicsWorld::Current()).IsIgnored(&a, &b);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::Current().QueriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Current().QueriesHitTriggers = on;
}
Vector3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    // Only stored here; bodies take a changed value up at the next step.
    PhysicsWorld::Current().SetGravity(gravity);
}

}  // namespace engine
