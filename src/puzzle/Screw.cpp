#include "puzzle/Screw.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "puzzle/BoltsManager.h"

ENGINE_REGISTER_TYPE(Screw);

engine::Transform& Screw::Model() const {
    return GetTransform().GetChild(0);
}

engine::Ref<engine::HitShape> Screw::PinShape() const {
    // Components are only ever appended, so a live first hit shape stays the first.
    if (!_pinShape)
        _pinShape = GetComponent<engine::HitShape>();
    return _pinShape;
}

void Screw::OnStart() {
    Rigidbody = GetComponent<engine::RigidBody>();
    // The manager's hand may outlive the screw: the screw owns its subscription.
    BoltsManager::Instance->OnTakeScrew()
        .Where([this](const BoltsManager::TakeEvent& e) { return e.Value.Raw() == this; })
        .Delay(BoltsManager::ScrewPickTime)
        .Subscribe(*this, [this](const BoltsManager::TakeEvent&) { PinShape()->SetEnabled(false); });
}

void Screw::OnShapePointerDown() {
    if (_taken)
        return;
    _taken = true;
    BoltsManager::Instance->AddScrew(*this).Play();
}

void Screw::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_color", _color);
    v("_material", _material);
}
