#pragma once
// DemoTapTarget: a small component for the demo scene and the runner's fixtures. When the pointer
// goes down on its object's hit shape it logs its message, plays its sound, raises _onTapped and
// hides or destroys its object as configured. A sound in StartMusic starts as music when it starts.
// Its method "Hide" (deactivate the object) can be bound to callback lists in scene files.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class DemoTapTarget : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(DemoTapTarget)

    std::string Message = "tapped";
    engine::Ref<engine::AudioClip> Sound;
    float Volume = 1;
    float Pitch = 1;
    engine::Ref<engine::AudioClip> StartMusic;
    bool HideOnTap = false;
    bool DestroyOnTap = false;
    engine::CallbackList<> _onTapped;

    void Hide();
    int Taps() const { return _taps; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnShapePointerDown() override;

private:
    int _taps = 0;
};
