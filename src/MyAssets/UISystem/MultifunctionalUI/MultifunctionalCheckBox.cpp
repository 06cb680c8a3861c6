/*
 * Adds a click sound to the engine's toggle and replaces its click handling, while creation and
 * field visiting extend the base steps.
 */
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalCheckBox.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER_TYPE(MultifunctionalCheckBox);

void MultifunctionalCheckBox::OnSelectableCreate() {
    Toggle::OnSelectableCreate();
    if (!GetComponent<engine::CanvasGroup>())
        Owner().AddComponent<engine::CanvasGroup>();
}

// The base handler is not called, which is what keeps a click from switching the toggle.
void MultifunctionalCheckBox::OnPointerClick(const engine::UIPointerEvent&) {
    if (EnableSound && ClickedAudio)
        engine::AudioManager::Current().PlayEffect(ClickedAudio);
}

void MultifunctionalCheckBox::VisitFields(engine::FieldVisitor& visitor) {
    Toggle::VisitFields(visitor);
    visitor("EnableSound", EnableSound);
    visitor("ClickedAudio", ClickedAudio);
}
