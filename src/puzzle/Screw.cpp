#include "puzzle/Screw.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HitShape.h"
#include "puzzle/BoltsManager.h"

ENGINE_REGISTER_TYPE(Screw);

engine::Transform& Screw::Model() const {
    return GetTransform().GetChild(0);
}

void Screw::OnStart() {
    Rigidbody = GetComponent<engine::RigidBody>();
    // The manager's hand owns this subscription; it may outlive the screw, so test it.
    engine::Ref<Screw> self(this);
    BoltsManager::Instance->OnTakeScrew()
        .Where([self](const BoltsManager::TakeEvent& e) { return self && e.Value.Raw() == self.Raw(); })
        .Delay(BoltsManager::ScrewPickTime)
        .Subscribe([self](const BoltsManager::TakeEvent&) {
            if (self)
                self->GetComponent<engine::HitShape>()->SetEnabled(false);
        });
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
