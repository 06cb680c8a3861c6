/*
 * Swaps two UI objects and tweens its own scale as tagged hit shapes enter and leave, each handler
 * reversing what the other set.
 */
#include "MyAssets/IdleArcadePack/Scripts/Animation/WorkplaceUI.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/HitShape.h"
#include "engine/tween/TransformTweens.h"

void WorkplaceUI::OnTriggerEnter(engine::HitShape& other) {
    if (!other.Owner().CompareTag("Player"))
        return;
    _user = engine::Ref<engine::SceneObject>(&other.Owner());
    _activeUI->SetActive(true);
    _unactiveUI->SetActive(false);
    engine::tween::Scale(GetTransform(), engine::Vector3{1.5f, 1.5f, 1.5f}, 0.2f);
}

void WorkplaceUI::OnTriggerExit(engine::HitShape& other) {
    if (!other.Owner().CompareTag("Player"))
        return;
    // _user names the owner from the latest tagged entry, and a tagged exit clears it without
    // comparing which object left.
    _user = nullptr;
    _activeUI->SetActive(false);
    _unactiveUI->SetActive(true);
    engine::tween::Scale(GetTransform(), engine::Vector3::One(), 0.2f);
}

void WorkplaceUI::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_activeUI", _activeUI);
    v("_unactiveUI", _unactiveUI);
}
