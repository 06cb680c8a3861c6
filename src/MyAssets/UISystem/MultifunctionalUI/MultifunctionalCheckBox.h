#pragma once
// MultifunctionalCheckBox: a toggle that plays a click sound and is not switched by pointer
// clicks: a click plays ClickedAudio (when EnableSound and the clip is set) and nothing else. Its
// state changes only from code, its toggle group or submit handling. Its object has a canvas
// group (added on creation when missing).

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Toggle.h"

class MultifunctionalCheckBox : public engine::Toggle {
public:
    ENGINE_OBJECT_TYPE(MultifunctionalCheckBox)

    bool EnableSound = false;
    engine::Ref<engine::AudioClip> ClickedAudio;

    void OnPointerClick(const engine::UIPointerEvent& event) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnSelectableCreate() override;
};
