/*
 * Moves two sliders to the same ratio, the second one later, and refreshes the number label when
 * there is one.
 */
#include "MyAssets/CombatPack/Health/GaugeBar.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

ENGINE_REGISTER_TYPE(GaugeBar);

void GaugeBar::UpdateBar(int current, int max) {
    if (_valueText) {
        engine::tween::PunchScale(_valueText->GetTransform(), {0.1f, 0.1f, 0.1f}, Duration, 10, 1);
        _valueText->SetText(std::to_string(current));
    }
    // A ratio out of no maximum (infinite or not a number) would poison the sliders' values.
    const float ratio = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    _slider->TweenValue(ratio, Duration);
    _sliderDelay->TweenValue(ratio, Duration).SetDelay(Duration);
}

void GaugeBar::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_slider", _slider);
    v("_sliderDelay", _sliderDelay);
    v("_valueText", _valueText);
}
