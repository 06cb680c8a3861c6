/*
 * Sends both a primary-pointer click and a submit through Press, so the active and interactable
 * check is made in one place before OnClick is raised.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Button);

void Button::OnPointerClick(const UIPointerEvent& event) {
    if (event.IsPrimary())
        Press();
}

void Button::OnSubmit() {
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable())
        return;
    OnClick.Invoke();
}

void Button::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor("OnClick", OnClick);
}

}  // namespace engine
