#pragma once
// engine::PhysicsWorld: the runtime's 3D physics world (a runtime service). In every
// FramePhase::PhysicsStep it pushes moved kinematic bodies and static shapes into the simulation,
// advances it by exactly one fixed step, writes the dynamic bodies' transforms back and then
// reports trigger enters and exits. Components register themselves while active and enabled.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;

namespace detail {
class PhysicsWorldImpl;
/// The world's simulation, for the physics module's own components (PhysicsWorldInternal.h).
PhysicsWorldImpl& ImplOf(PhysicsWorld& world);
}  // namespace detail

class PhysicsWorld : public RuntimeService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current runtime's world (created on first use).
    static PhysicsWorld& Current();
    /// The current runtime's world if it exists; nullptr otherwise (or without a runtime).
    static PhysicsWorld* TryCurrent();

    void Tick(FramePhase phase, float deltaTime) override;
    /// One simulation step of `deltaTime` seconds with its write-back and trigger reports.
    void Step(float deltaTime);

    /// Physics::OverlapBox with an explicit trigger setting; fills `hits` (cleared, capacity kept).
    void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                    bool hitTriggers, std::vector<Ref<HitShape>>& hits);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers);

    bool QueriesHitTriggers = true;
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    int ShapeCount() const;
    int BodyCount() const;

private:
    // The module's own types reach the simulation through detail::ImplOf only.
    friend detail::PhysicsWorldImpl& detail::ImplOf(PhysicsWorld& world);

    std::unique_ptr<detail::PhysicsWorldImpl> _impl;
};

}  // namespace engine
