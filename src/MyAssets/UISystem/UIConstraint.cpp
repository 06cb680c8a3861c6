/*
 * Keeps a UI element on the screen point of a world object: creation looks up the transforms and
 * the camera once, and the frame step reuses them.
 */
#include "MyAssets/UISystem/UIConstraint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(UIConstraint);

void UIConstraint::OnCreate() {
    _rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    engine::Transform* root = &GetTransform();
    while (root->Parent())
        root = root->Parent();
    _root = dynamic_cast<engine::RectTransform*>(root);
    _camera = engine::Camera::Main();
}

void UIConstraint::OnFrame() {
    if (!Target)
        return;
    Place(*_camera);
}

void UIConstraint::Place(const engine::Camera& camera) {
    // Offset is added before projecting, so under a perspective camera it spans fewer pixels the
    // farther away the target is.
    const engine::Vector3 p = Target->Position() + engine::Vector3{Offset.x, Offset.y, 0};
    _rect->SetPosition(camera.WorldToScreenPoint(p));
}

void UIConstraint::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Target", Target);
    visitor("Offset", Offset);
}
