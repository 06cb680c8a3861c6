/*
 * Counts presses on its object and answers each one in a fixed order: log line, sound, callbacks,
 * then destroy or hide. Hide is also registered by name during static initialisation, and
 * VisitFields hands the fields, the private press count included, to a visitor under fixed names.
 */
#include "DemoTapTarget.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DemoTapTarget);
[[maybe_unused]] static const bool hideRegistered = engine::RegisterMethod("Hide", &DemoTapTarget::Hide);

void DemoTapTarget::Hide() {
    Owner().SetActive(false);
}

void DemoTapTarget::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("Message", Message);
    v("Sound", Sound);
    v("Volume", Volume);
    v("Pitch", Pitch);
    v("StartMusic", StartMusic);
    v("HideOnTap", HideOnTap);
    v("DestroyOnTap", DestroyOnTap);
    v("_onTapped", _onTapped);
    v("_taps", _taps);
}

void DemoTapTarget::OnStart() {
    if (StartMusic)
        engine::AudioManager::Current().PlayMusic(StartMusic);
}

void DemoTapTarget::OnShapePointerDown() {
    ++_taps;
    engine::Log::Info(Message + " (" + std::to_string(_taps) + ")");
    if (Sound)
        engine::AudioManager::Current().PlayEffect(Sound, Volume, 0, Pitch);
    // Callbacks run before the object is destroyed or hidden; destroying wins when both flags are
    // set.
    _onTapped.Invoke();
    if (DestroyOnTap)
        engine::Destroy(Owner());
    else if (HideOnTap)
        Hide();
}
