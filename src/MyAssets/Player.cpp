/*
 * Turns the stick's deflection into movement, then reports the result to the animator. Move() has
 * to run before Animation(), because the animator's speed is read back from the move control after
 * this frame's move.
 */
#include "MyAssets/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kit/GroundCheck.h"
#include "engine/kit/MoveControl.h"
#include "engine/kit/OnScreenJoystick.h"

ENGINE_REGISTER_TYPE(Player);

void Player::OnStart() {
    _animator = GetComponent<engine::Animator>();
    _moveControl = GetComponent<engine::kit::MoveControl>();
    _groundCheck = GetComponent<engine::kit::GroundCheck>();
}

void Player::OnFrame() {
    Move();
    Animation();
}

void Player::Move() {
    const engine::Vector2 d = _joystick->Direction();
    engine::kit::MoveControl& control = *_moveControl;
    // Set before Move(d), so that the call finds this frame's speed: a half-pushed stick with
    // _speed 4 gives 0.5 × 4 = 2.
    control.MoveSpeed = d.Length() * _speed;
    control.Move(d);
}

void Player::Animation() {
    engine::Animator& animator = *_animator;
    animator.SetBool("IsGround", _groundCheck->IsGrounded());
    animator.SetFloat("Speed", _moveControl->CurrentSpeed());
}

void Player::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_joystick", _joystick);
    v("_speed", _speed);
}
