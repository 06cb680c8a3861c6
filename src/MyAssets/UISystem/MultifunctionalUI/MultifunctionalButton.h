#pragma once
// MultifunctionalButton: the kit's general-purpose button: the toolkit's button with extras each
// switched on in the scene: a click sound, an endless idle pulse of its scale, a press scaling
// while the pointer is down, a pop-up entrance, a loading state with a spinning image, and a label
// setter. Its object has a canvas group and an image (added on creation when missing).
//
// Scales are of the button's own transform and, except the pop-up (which always ends at (1, 1, 1)),
// relative to the local scale cached at creation.
// Time line:
//   creation     the scale is cached;
//   start        with EnableAutoScaleAnimation: the pulse (jump to the shrunk scale, grow over
//                AutoScaleExpandDuration, shrink over AutoScaleShrinkDuration, pause
//                AutoScaleInterval; endless); nothing in the button plays it again once rewound;
//   pointer down (base first) with EnablePressedAnimation: the tweens of the transform are killed
//                and it scales to PressedScaleMultiplier over PressedAnimDuration;
//   pointer up   (base first) the same back to the cached scale;
//   click        the sound first (also when not interactable), then the base click handling.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class MultifunctionalButton : public engine::Button {
public:
    ENGINE_OBJECT_TYPE(MultifunctionalButton)

    engine::Ref<engine::TextLabel> TextMesh;
    bool EnableSound = false;
    engine::Ref<engine::AudioClip> ClickedAudio;
    bool EnableAutoScaleAnimation = false;
    float AutoScaleExpandedMultiplier = 1.05f;
    float AutoScaleExpandDuration = 0.3f;
    float AutoScaleShrinkedMultiplier = 0.9f;
    float AutoScaleShrinkDuration = 0.4f;
    float AutoScaleInterval = 0;
    bool EnablePressedAnimation = false;
    float PressedScaleMultiplier = 0.88f;
    float PressedAnimDuration = 0.2f;
    bool EnableIcon = false;
    engine::Ref<engine::Image> Icon;
    bool EnableLoading = false;
    engine::Ref<engine::Image> LoadingImage;
    float LoadRotDuration = 1.0f;
    bool IsLoading = false;

    /// Vanishes at once, then grows to (1, 1, 1) over 0.2 s (out-back) after `delay` seconds;
    /// a running pop-up is killed first.
    void PlayPopUpAnimation(float delay = 0);
    /// Sets the interactable flag; `changeDisabledImage` changes nothing.
    void SetButtonEnabled(bool enabled, bool changeDisabledImage = true);
    /// Writes TextMesh's text when TextMesh is set.
    void SetText(std::string text);
    /// Rewinds the idle pulse (it stays paused at its start).
    void StopAnimation();
    /// Shows and spins LoadingImage (one turn clockwise every LoadRotDuration) and makes the button
    /// not interactable, or hides it and makes the button interactable. Each call rewinds the
    /// previous spinner; entering also rewinds the pulse. Entering needs a LoadingImage: without
    /// one the call faults (MissingReferenceError) after the state and flag are set.
    void SetLoadingState(bool isLoading);

    void OnPointerClick(const engine::UIPointerEvent& event) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnSelectableCreate() override;
    void OnSelectableStart() override;
    void OnSelectablePointerDown(const engine::UIPointerEvent& event) override;
    void OnSelectablePointerUp(const engine::UIPointerEvent& event) override;

private:
    engine::Vector3 Cache(float multiplier) const { return _defaultScaleCache * multiplier; }

    engine::Vector3 _defaultScaleCache;
    engine::Sequence _autoScaleAnimSeq;
    engine::Sequence _popupAnimTween;
    engine::Tween _loadingImageRotTween;
};
