#pragma once
// Walks a character from the on-screen joystick and feeds its animator. Each frame Move() sets the
// move control's speed to how far the stick is pushed (|direction| × _speed) and moves it along
// the stick's direction (world-relative: stick x is world +X, stick y world +Z); then Animation()
// sets the animator's bool "IsGround" from the ground check and its float "Speed" from the speed
// the move control actually made. The animator, move control and ground check are fetched from
// the player's own object at the start step; a missing one, or no _joystick, faults the frame step
// with engine::MissingReferenceError (logged, the frame loop goes on).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
namespace engine::kit {
class GroundCheck;
class MoveControl;
class OnScreenJoystick;
}  // namespace engine::kit

class Player : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Player)

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    virtual void Animation();
    virtual void Move();

    engine::Ref<engine::kit::OnScreenJoystick> _joystick;
    float _speed = 1;  // move speed at full deflection, world units per second
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::kit::MoveControl> _moveControl;
    engine::Ref<engine::kit::GroundCheck> _groundCheck;
};
