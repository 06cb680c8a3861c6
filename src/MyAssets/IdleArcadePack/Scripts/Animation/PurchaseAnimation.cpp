/*
 * Counts payments up to a price and mirrors the count in a label and a fill image. The start step
 * fetches the label that Consume() writes to, so it has to run first. The trigger handlers stop
 * scaling the pad once it is paid, which leaves the final shrink undisturbed.
 */
#include "MyAssets/IdleArcadePack/Scripts/Animation/PurchaseAnimation.h"

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/HitShape.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

namespace tween = engine::tween;

void PurchaseAnimation::OnStart() {
    if (_price < 0) {
        engine::Log::Error(ToString() + ": the price " + std::to_string(_price) +
                           " is below 0; it counts as 0");
        _price = 0;
    }
    _text = GetComponentInChildren<engine::TextLabel>();
    _text->SetText(std::to_string(_price));
}

void PurchaseAnimation::OnTriggerEnter(engine::HitShape& other) {
    if (!IsPaid() && other.Owner().CompareTag("Player"))
        tween::Scale(GetTransform(), engine::Vector3{1.5f, 1.5f, 1.5f}, 0.2f);
}

void PurchaseAnimation::OnTriggerExit(engine::HitShape& other) {
    if (!IsPaid() && other.Owner().CompareTag("Player"))
        tween::Scale(GetTransform(), engine::Vector3::One(), 0.2f);
}

void PurchaseAnimation::Consume() {
    if (IsPaid())
        return;
    _current = _current + 1;
    _text->SetText(std::to_string(_price - _current));
    // The tween's functions hold their own reference to the image, because this component may be
    // removed while the fill is still running. With a price of 5 and 3 paid, the fill heads for
    // 0.6.
    engine::Ref<engine::Image> slider = _slider;
    auto fill = tween::Access([slider] { return slider->FillAmount(); },
                              [slider](float v) { slider->SetFillAmount(v); },
                              [slider] { return static_cast<bool>(slider); }, slider.TryGet());
    tween::To(engine::TweenEngine::Current(), fill, static_cast<float>(_current) / static_cast<float>(_price),
              0.1f);
    if (!IsPaid())
        return;
    _target->SetActive(true);
    // A grow tween may still be running and would write the same scale as the shrink.
    tween::KillTweensOf(GetTransform(), false);
    tween::Scale(GetTransform(), engine::Vector3{0, 0, 0}, 0.1f);
    tween::PunchScale(_target->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1);
    if (auto input = GetComponent<ResourceInput>())
        engine::RemoveComponentNow(*input);
    // This stays last, as no member may be used after the removal.
    engine::RemoveComponentNow(*this);
}

void PurchaseAnimation::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_price", _price);
    v("_target", _target);
    v("_slider", _slider);
}
