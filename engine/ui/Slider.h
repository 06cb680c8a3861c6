#pragma once
// engine::Slider: a value between MinValue and MaxValue (0 and 1 unless set) shown by a fill
// rectangle, whose right anchor is the value's fraction of the range (its left anchor stays 0).
// SetValue clamps to the range and raises OnValueChanged when the value changes; a drag on the
// slider sets the value from the pointer's place across the slider's own rectangle.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeName.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    ENGINE_OBJECT_TYPE(Slider)

    float Value() const { return _value; }
    void SetValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    /// The range; the value is clamped into it. `max` below `min` is taken as `min`.
    void SetRange(float min, float max);
    /// The value's fraction of the range (0 when the range is empty).
    float NormalizedValue() const;

    Ref<RectTransform> FillRect;
    Signal<float> OnValueChanged;

    /// A tween of the value to `end` over `duration` seconds on the current tween engine; its
    /// target is the slider (kill-by-target finds it) and it ends when the slider is destroyed.
    Tween TweenValue(float end, float duration);

    void OnDrag(const UIPointerEvent& event) override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnSelectableCreate() override { UpdateFill(); }

private:
    void UpdateFill();

    float _value = 0;
    float _minValue = 0, _maxValue = 1;
};

}  // namespace engine
