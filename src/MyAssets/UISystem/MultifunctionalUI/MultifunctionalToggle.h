#pragma once
// MultifunctionalToggle: a toggle with a sound for switching on and one for switching off. A
// click first plays (with EnableSound) OnSoundClip when the toggle is off and that clip is set,
// OffSoundClip in every other case (nothing when it is missing), chosen from the state before
// the click and whether or not the click will switch it; then the toggle's own click handling.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Toggle.h"

class MultifunctionalToggle : public engine::Toggle {
public:
    ENGINE_OBJECT_TYPE(MultifunctionalToggle)

    bool EnableSound = false;
    engine::Ref<engine::AudioClip> OnSoundClip;
    engine::Ref<engine::AudioClip> OffSoundClip;

    void OnPointerClick(const engine::UIPointerEvent& event) override;

    void VisitFields(engine::FieldVisitor& visitor) override;
};
