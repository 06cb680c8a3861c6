#pragma once
// Shows a gauge as a bar. UpdateBar(current, max) punches and rewrites the optional number label,
// tweens the front slider to current / max over 0.15 s, and the trailing slider to the same
// ratio over the next 0.15 s (it waits 0.15 s first), so after a hit the trailing bar shows the
// lost part for a moment. Earlier calls' tweens run on; the sliders are meant to span 0..1.
// With max <= 0 there is no ratio to show: both sliders go to 0 (the label still shows current).
// Missing sliders fault the call with engine::MissingReferenceError after the label's update.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class TextLabel;
}  // namespace engine

class GaugeBar : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(GaugeBar)

    static constexpr float Duration = 0.15f;  // seconds, of each slider's move and the trailing wait

    void UpdateBar(int current, int max);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Slider> _sliderDelay;
    engine::Ref<engine::TextLabel> _valueText;
};
