/*
 * Keeps the pressed and interactable flags and shows them as a tint on the target graphic. Changes
 * to either flag end in UpdateVisualState, which multiplies the tint by a base colour taken once,
 * before the first tint, so repeated updates do not darken the graphic step by step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

Color Tinted(Color base, Color tint) {
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

}  // namespace

void Selectable::SetInteractable(bool value) {
    if (value == _interactable)
        return;
    _interactable = value;
    // Dropping the press here means that enabling the selectable again does not show it pressed.
    if (!_interactable)
        _pressed = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(Owner());
}

void Selectable::OnCreate() {
    if (!TargetGraphic)
        TargetGraphic = GetComponent<Graphic>();
    if (TargetGraphic) {
        _baseColor = TargetGraphic->Color();
        _baseColorTaken = true;
    }
    OnSelectableCreate();
}

void Selectable::OnStart() {
    UpdateVisualState();
    OnSelectableStart();
}

void Selectable::OnPointerDown(const UIPointerEvent& event) {
    if (IsActive() && IsInteractable()) {
        _pressed = true;
        UpdateVisualState();
    }
    OnSelectablePointerDown(event);
}

void Selectable::OnPointerUp(const UIPointerEvent& event) {
    // Interactability is not asked here, so a press also ends when a canvas group has blocked
    // interaction since the pointer went down.
    if (_pressed) {
        _pressed = false;
        UpdateVisualState();
    }
    OnSelectablePointerUp(event);
}

void Selectable::UpdateVisualState() {
    if (!TargetGraphic)
        return;
    // Reached when there was no target graphic at creation.
    if (!_baseColorTaken) {
        _baseColor = TargetGraphic->Color();
        _baseColorTaken = true;
    }
    // Disabled comes before pressed: a canvas group can block interaction while the press is still
    // held.
    const Color tint = !IsInteractable() ? DisabledColor : _pressed ? PressedColor : NormalColor;
    TargetGraphic->SetColor(Tinted(_baseColor, tint));
}

void Selectable::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Interactable", _interactable);
    visitor("TargetGraphic", TargetGraphic);
    visitor("NormalColor", NormalColor);
    visitor("PressedColor", PressedColor);
    visitor("DisabledColor", DisabledColor);
}

}  // namespace engine
