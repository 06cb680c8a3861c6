/*
 * Plays a sound chosen from the toggle's current state, then hands the click to the base toggle.
 */
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalToggle.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(MultifunctionalToggle);

void MultifunctionalToggle::OnPointerClick(const engine::UIPointerEvent& event) {
    if (EnableSound) {
        // Chosen before the base call, which may flip IsOn(). An off toggle without an OnSoundClip
        // falls through to OffSoundClip.
        const engine::Ref<engine::AudioClip>& clip = !IsOn() && OnSoundClip ? OnSoundClip : OffSoundClip;
        engine::AudioManager::Current().PlayEffect(clip);
    }
    Toggle::OnPointerClick(event);
}

void MultifunctionalToggle::VisitFields(engine::FieldVisitor& visitor) {
    Toggle::VisitFields(visitor);
    visitor("EnableSound", EnableSound);
    visitor("OnSoundClip", OnSoundClip);
    visitor("OffSoundClip", OffSoundClip);
}
