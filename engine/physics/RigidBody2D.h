#pragma once
// engine::RigidBody2D: puts its object's 2D hit shapes (and those below it) under the 2D
// simulation. A kinematic body follows its transform; a dynamic one is moved by the simulation
// (position in XY and turn about Z written back after every physics step).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct Body2DEntry;
class PhysicsWorld2DImpl;
}  // namespace detail

class RigidBody2D : public Component {
public:
    ENGINE_OBJECT_TYPE(RigidBody2D)
    bool IsKinematic = false;  // read at every step
    float GravityScale = 1.0f;

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld2DImpl;
    detail::Body2DEntry* _entry = nullptr;
};

}  // namespace engine
