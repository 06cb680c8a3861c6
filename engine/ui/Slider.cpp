/*
 * Holds a clamped value and mirrors it in the fill rectangle's anchors. Drags and tweens both go
 * through SetValue, so they share its clamping, its fill update and its change signal.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Slider);

void Slider::SetValue(float value) {
    value = std::clamp(value, _minValue, _maxValue);
    if (value == _value)
        return;
    _value = value;
    // The fill is updated before the signal, so handlers find the slider already showing the new
    // value.
    UpdateFill();
    OnValueChanged.Emit(_value);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = std::max(min, max);
    SetValue(_value);
    // SetValue returns early when the value still fits, yet its fraction may differ: 5 in 0..10
    // fills half, but in 0..20 a quarter.
    UpdateFill();
}

float Slider::NormalizedValue() const {
    const float range = _maxValue - _minValue;
    return range > 0 ? (_value - _minValue) / range : 0;
}

Tween Slider::TweenValue(float end, float duration) {
    auto access = tween::Access([this] { return _value; }, [this](float v) { SetValue(v); },
                                [self = Ref<Slider>(*this)] { return static_cast<bool>(self); }, this);
    return tween::To(TweenEngine::Current(), std::move(access), end, duration);
}

void Slider::OnDrag(const UIPointerEvent& event) {
    if (!IsActive() || !IsInteractable())
        return;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect)
        return;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const float width = corners[2].x - corners[0].x;
    // Written as a negation so that a NaN width is turned away too.
    if (!(width > 0))
        return;
    // Across a slider from x 100 to 300, a pointer at 250 gives 0.75, which is 7.5 in the range
    // 0..10.
    const float t = std::clamp((event.Position.x - corners[0].x) / width, 0.0f, 1.0f);
    SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::UpdateFill() {
    if (!FillRect)
        return;
    FillRect->SetAnchorMin({0, FillRect->AnchorMin().y});
    FillRect->SetAnchorMax({NormalizedValue(), FillRect->AnchorMax().y});
}

void Slider::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor("MinValue", _minValue);
    visitor("MaxValue", _maxValue);
    visitor("Value", _value);
    visitor("FillRect", FillRect);
    if (visitor.IsLoading()) {
        // The maximum is put right first because std::clamp needs ordered bounds. The fields are
        // set directly, so loading raises no signal.
        _maxValue = std::max(_minValue, _maxValue);
        _value = std::clamp(_value, _minValue, _maxValue);
    }
}

}  // namespace engine
