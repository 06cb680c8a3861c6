/*
 * Adds scale animations, a click sound, a label and a loading state to the base Button. The pulse,
 * press and pop-up animations all drive the local scale of the button's own transform, while the
 * loading spinner turns the transform of LoadingImage. The creation step records the normal scale
 * and the start step then builds the endless pulse, so creation has to come first. Starting to
 * load also stops the pulse and makes the button not interactable.
 */
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalButton.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER_TYPE(MultifunctionalButton);
// Scene files may bind these to callback lists (the sample's loading switch, pop-ups).
[[maybe_unused]] static const bool popUpRegistered = [] {
    // The second lambda leaves out the delay, so a bound callback need not supply one. The first
    // accepts just those objects for which the reference cast in the second cannot throw.
    engine::MethodRegistry::Register(
        "PlayPopUpAnimation",
        [](engine::Object& o) { return dynamic_cast<MultifunctionalButton*>(&o) != nullptr; },
        [](engine::Object& o) { dynamic_cast<MultifunctionalButton&>(o).PlayPopUpAnimation(); });
    return true;
}();
[[maybe_unused]] static const bool stopRegistered =
    engine::RegisterMethod("StopAnimation", &MultifunctionalButton::StopAnimation);

void MultifunctionalButton::OnSelectableCreate() {
    // Read before the start step or a press can change the scale, because pointer-up returns to
    // this value.
    _defaultScaleCache = GetTransform().LocalScale();
    // Added only when absent, so a group set up on the object keeps its settings.
    if (!GetComponent<engine::CanvasGroup>())
        Owner().AddComponent<engine::CanvasGroup>();
    if (!GetComponent<engine::Image>())
        Owner().AddComponent<engine::Image>();
    // A graphic that is already assigned is kept. The search comes after the image step, so that
    // an object that began without an image has one by then.
    if (!TargetGraphic)
        TargetGraphic = GetComponent<engine::Graphic>();
}

void MultifunctionalButton::OnSelectableStart() {
    if (!EnableAutoScaleAnimation)
        return;
    engine::Transform& t = GetTransform();
    _autoScaleAnimSeq = engine::tween::NewSequence();
    // The zero-length first step sets the shrunk scale, which is also where the last scale step
    // ends, so the loop repeats without a jump. With 0.5 s each to expand and shrink and an
    // interval of 2 s, a pulse begins every 3 s.
    _autoScaleAnimSeq.Append(engine::tween::Scale(t, Cache(AutoScaleShrinkedMultiplier), 0))
        .Append(engine::tween::Scale(t, Cache(AutoScaleExpandedMultiplier), AutoScaleExpandDuration)
                    .SetEase(engine::Ease::InOutQuad))
        .Append(engine::tween::Scale(t, Cache(AutoScaleShrinkedMultiplier), AutoScaleShrinkDuration)
                    .SetEase(engine::Ease::InOutQuad))
        .AppendInterval(AutoScaleInterval)
        .SetLoops(-1);
}

void MultifunctionalButton::PlayPopUpAnimation(float delay) {
    engine::Transform& t = GetTransform();
    // Set at once and not by the tween, so the button stays invisible during the delay. OutBack
    // then overshoots full size briefly before settling.
    t.SetLocalScale({0, 0, 0});
    _popupAnimTween.Kill(false);
    _popupAnimTween = engine::tween::NewSequence();
    _popupAnimTween.Append(engine::tween::Scale(t, engine::Vector3{1, 1, 1}, 0.2f)
                               .SetEase(engine::Ease::OutBack)
                               .SetDelay(delay));
}

void MultifunctionalButton::SetButtonEnabled(bool enabled, bool /*changeDisabledImage*/) {
    SetInteractable(enabled);
}

void MultifunctionalButton::SetText(std::string text) {
    if (TextMesh)
        TextMesh->SetText(std::move(text));
}

void MultifunctionalButton::StopAnimation() {
    _autoScaleAnimSeq.Rewind();
}

void MultifunctionalButton::SetLoadingState(bool isLoading) {
    IsLoading = isLoading;
    LoadingImage->Owner().SetActive(isLoading);
    SetInteractable(!isLoading);
    // Runs for both values, ahead of the early return, so ending the loading state resets the
    // spinner too. On a restart, the angle below is read after the earlier spin has been rewound.
    _loadingImageRotTween.Rewind();
    if (!isLoading)
        return;
    StopAnimation();
    engine::Transform& spinner = LoadingImage->GetTransform();
    // Brings the angle into the range from 0 to 360; fmod keeps the sign, so -90 stays -90 and
    // then becomes 270. The target is 270 - 360 = -90, exactly one turn below the start, and
    // FastBeyond360 keeps that turn from being cut to the shortest way round.
    float z = std::fmod(spinner.LocalRotation().EulerAngles().z, 360.0f);
    if (z < 0)
        z += 360;
    _loadingImageRotTween = engine::tween::RotateLocal(spinner, {0, 0, z - 360}, LoadRotDuration,
                                                       engine::RotateMode::FastBeyond360)
                                .SetEase(engine::Ease::Linear)
                                .SetLoops(-1);
}

void MultifunctionalButton::OnSelectablePointerDown(const engine::UIPointerEvent&) {
    if (!EnablePressedAnimation)
        return;
    // Killed first, so that on a quick tap the press and release tweens do not pull the scale in
    // two directions.
    engine::tween::KillTweensOf(GetTransform(), false);
    engine::tween::Scale(GetTransform(), Cache(PressedScaleMultiplier), PressedAnimDuration);
}

void MultifunctionalButton::OnSelectablePointerUp(const engine::UIPointerEvent&) {
    if (!EnablePressedAnimation)
        return;
    engine::tween::KillTweensOf(GetTransform(), false);
    // Returns to the scale recorded at creation and not to the one found at pointer-down, so quick
    // taps in mid-tween cannot make the size drift.
    engine::tween::Scale(GetTransform(), _defaultScaleCache, PressedAnimDuration);
}

void MultifunctionalButton::OnPointerClick(const engine::UIPointerEvent& event) {
    // Started before the base class handles the click, so nothing that happens there can hold the
    // sound back.
    if (EnableSound && ClickedAudio)
        engine::AudioManager::Current().PlayEffect(ClickedAudio);
    Button::OnPointerClick(event);
}

void MultifunctionalButton::VisitFields(engine::FieldVisitor& visitor) {
    Button::VisitFields(visitor);
    visitor("TextMesh", TextMesh);
    visitor("EnableSound", EnableSound);
    visitor("ClickedAudio", ClickedAudio);
    visitor("EnableAutoScaleAnimation", EnableAutoScaleAnimation);
    visitor("AutoScaleExpandedMultiplier", AutoScaleExpandedMultiplier);
    visitor("AutoScaleExpandDuration", AutoScaleExpandDuration);
    visitor("AutoScaleShrinkedMultiplier", AutoScaleShrinkedMultiplier);
    visitor("AutoScaleShrinkDuration", AutoScaleShrinkDuration);
    visitor("AutoScaleInterval", AutoScaleInterval);
    visitor("EnablePressedAnimation", EnablePressedAnimation);
    visitor("PressedScaleMultiplier", PressedScaleMultiplier);
    visitor("PressedAnimDuration", PressedAnimDuration);
    visitor("EnableIcon", EnableIcon);
    visitor("Icon", Icon);
    visitor("EnableLoading", EnableLoading);
    visitor("LoadingImage", LoadingImage);
    visitor("LoadRotDuration", LoadRotDuration);
    // Loading this field sets the flag alone; the spinner starts only in SetLoadingState.
    visitor("IsLoading", IsLoading);
}
