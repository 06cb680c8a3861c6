#pragma once
// engine::PhysicsWorld2D: the runtime's 2D physics world (a runtime service). In every
// FramePhase::PhysicsStep it moves kinematic bodies and static shapes to their transforms,
// advances the simulation by one fixed step, writes dynamic bodies back and then reports each 2D
// shape pair that started to overlap a trigger since the last step.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/RuntimeService.h"

namespace engine {

class PhysicsWorld2D;

namespace detail {
class PhysicsWorld2DImpl;
/// The world's simulation, for the physics module's own components (PhysicsWorld2DInternal.h).
PhysicsWorld2DImpl& ImplOf(PhysicsWorld2D& world);
}  // namespace detail

class PhysicsWorld2D : public RuntimeService {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    static PhysicsWorld2D& Current();
    static PhysicsWorld2D* TryCurrent();

    void Tick(FramePhase phase, float deltaTime) override;
    void Step(float deltaTime);

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

private:
    // The module's own types reach the simulation through detail::ImplOf only.
    friend detail::PhysicsWorld2DImpl& detail::ImplOf(PhysicsWorld2D& world);

    std::unique_ptr<detail::PhysicsWorld2DImpl> _impl;
};

}  // namespace engine
