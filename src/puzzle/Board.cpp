#include "puzzle/Board.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "puzzle/BoltsManager.h"
#include "puzzle/Screw.h"

ENGINE_REGISTER_TYPE(Board);

void Board::OnStart() {
    _rigidbody = GetComponent<engine::RigidBody>();
    _collider = GetComponentInChildren<engine::BoxHitShape>();
    _rigidbody->SetSleepThreshold(-1);
    _pinTakes.reserve(4);  // a board has a few pins; takes in flight stay below that

    // The hand may outlive the board: the board owns its subscriptions.
    BoltsManager::Instance->OnTakeScrew().Subscribe(*this, [this](const BoltsManager::TakeEvent& e) {
        // Only a fixed board is ever tested again: a hinged or falling one would keep every take.
        if (_joint || !_rigidbody->IsKinematic())
            return;
        const Screw* screw = e.Value.TryGet();
        const engine::Ref<engine::HitShape> shape = screw ? screw->PinShape() : nullptr;
        if (!shape || MayTouchPinBox(*shape))
            _pinTakes.push_back(screw);
    });
    const auto afterSwitchOff =
        BoltsManager::Instance->OnTakeScrew().Delay(BoltsManager::ScrewPickTime).DelayFrame(1);
    afterSwitchOff
        .Where([this](const BoltsManager::TakeEvent& e) {
            return !_joint && _rigidbody->IsKinematic() && TakeNeedsPinTest(e.Value.Raw());
        })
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

bool Board::MayTouchPinBox(const engine::HitShape& shape) const {
    const engine::Bounds box = _collider->Bounds();
    const engine::Bounds other = shape.Bounds();
    // The test's box turns with the board, so it lies within the sphere around its extents.
    const engine::Vector3 low = other.Min(), high = other.Max();
    const engine::Vector3 nearest{std::clamp(box.Center.x, low.x, high.x),
                                  std::clamp(box.Center.y, low.y, high.y),
                                  std::clamp(box.Center.z, low.z, high.z)};
    const float reach = box.Extents.Length() + 1e-3f;
    return (nearest - box.Center).SqrLength() <= reach * reach;
}

bool Board::TakeNeedsPinTest(const Screw* screw) {
    const auto it = std::find(_pinTakes.begin(), _pinTakes.end(), screw);
    const bool reached = it != _pinTakes.end();
    if (reached)
        _pinTakes.erase(it);
    return reached || !_pinsTested;
}

void Board::SetPhysics() {
    _pinsTested = true;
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
    _pinTakes.clear();  // takes still on their way find the board hinged
    engine::HingeJoint& joint = Owner().AddComponent<engine::HingeJoint>();
    _joint = joint;
    joint.SetAxis({0, 0, 1});
    joint.SetConnectedBody(pinBody);
    joint.SetAnchor(-joint.ConnectedAnchor());
}
