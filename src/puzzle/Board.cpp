#include "puzzle/Board.h"

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "puzzle/BoltsManager.h"

ENGINE_REGISTER_TYPE(Board);

void Board::OnStart() {
    _rigidbody = GetComponent<engine::RigidBody>();
    _collider = GetComponentInChildren<engine::BoxHitShape>();
    _rigidbody->SleepThreshold = -1;

    // The hand may outlive the board: the board owns its subscriptions.
    const auto afterSwitchOff =
        BoltsManager::Instance->OnTakeScrew().Delay(BoltsManager::ScrewPickTime).DelayFrame(1);
    afterSwitchOff
        .Where([this](const BoltsManager::TakeEvent&) { return !_joint && _rigidbody->IsKinematic(); })
        .Subscribe(*this, [this](const BoltsManager::TakeEvent&) { SetPhysics(); });
    afterSwitchOff
        .Where([this](const BoltsManager::TakeEvent& e) {
            return _joint && e.Value && e.Value->Rigidbody && e.Value->Rigidbody == _joint->ConnectedBody();
        })
        .Subscribe(*this, [this](const BoltsManager::TakeEvent&) {
            engine::RemoveComponentNow(*_joint);
            _joint = nullptr;
        });
}

void Board::SetPhysics() {
    const engine::Bounds bounds = _collider->Bounds();
    engine::Physics::OverlapBox(bounds.Center, bounds.Extents, GetTransform().Rotation(),
                                engine::Layers::Mask({"Environment"}), _pins);
    if (_pins.size() != 1)
        return;
    engine::HitShape& pin = *_pins[0];
    // A pin without a body would hinge the board to a point in the world; refuse it unchanged.
    const engine::Ref<engine::RigidBody> pinBody = pin.GetComponent<engine::RigidBody>();
    if (!pinBody) {
        throw engine::MissingReferenceError(ToString() + ": its pin " + pin.Owner().Name() +
                                            " has no rigid body to hinge on");
    }

    _collider->IgnoreCollision(pin);
    _rigidbody->SetKinematic(false);
    engine::HingeJoint& joint = Owner().AddComponent<engine::HingeJoint>();
    _joint = joint;
    joint.SetAxis({0, 0, 1});
    joint.SetConnectedBody(pinBody);
    joint.SetAnchor(-joint.ConnectedAnchor());
}
