/*
 * Drives a GaugeBar through its two sliders and an optional label. UpdateBar sets the text at once
 * and starts the movement, which then advances with the runtime's steps: the front slider takes
 * the first 0.15 s and the trailing one the next 0.15 s. The other tests cover a missing label,
 * values outside the range, a maximum of zero and missing sliders.
 */
#include "MyAssets/CombatPack/Health/GaugeBar.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIObjects.h"
#include "support/MathExpect.h"

namespace {

using engine::Slider;

class GaugeBarTest : public ::testing::Test {
protected:
    GaugeBarTest() {
        front = &engine::CreateUIObject("Front").AddComponent<Slider>();
        trailing = &engine::CreateUIObject("Trailing").AddComponent<Slider>();
        // Both sliders start full, so that a drop to a lower value shows as movement.
        front->SetValue(1);
        trailing->SetValue(1);
        label = &engine::CreateUIObject("Value").AddComponent<engine::TextLabel>();
    }

    /// A bar with its serialized fields set the way a scene file sets them.
    GaugeBar& Bar(bool withLabel) {
        auto& bar = engine::CreateObject("bar").AddComponent<GaugeBar>();
        engine::FieldMap fields;
        fields.emplace_back("_slider", engine::FieldCodec<engine::Ref<Slider>>::Save(front));
        fields.emplace_back("_sliderDelay", engine::FieldCodec<engine::Ref<Slider>>::Save(trailing));
        // Without this entry the field is not loaded and the bar's label reference stays unset.
        if (withLabel)
            fields.emplace_back("_valueText",
                                engine::FieldCodec<engine::Ref<engine::TextLabel>>::Save(label));
        engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
        bar.VisitFields(loader);
        return bar;
    }

    engine::Runtime runtime;
    Slider* front = nullptr;
    Slider* trailing = nullptr;
    engine::TextLabel* label = nullptr;
};

TEST_F(GaugeBarTest, TheFrontBarMovesFirstAndTheTrailingBarAfterItWhileTheLabelPunches) {
    label->SetText("100");
    Bar(true).UpdateBar(30, 100);
    // Read before any step, so the text must change immediately and not with the sliders.
    EXPECT_EQ(label->Text(), "30");
    struct Moment {
        float time;
        float front, trailing;
    };
    // 30 of 100 is 0.3, and halfway from 1 to 0.3 is 0.65. The front reaches that at 0.075 s, the
    // trailing bar at 0.225 s.
    const Moment moments[] = {
        {0.075f, 0.65f, 1}, {0.15f, 0.3f, 1}, {0.225f, 0.3f, 0.65f}, {0.3f, 0.3f, 0.3f}};
    float now = 0;
    bool punched = false;
    for (const Moment& m : moments) {
        // The moments are absolute times, so the step is the difference from the previous one.
        runtime.Step(m.time - now);
        now = m.time;
        SCOPED_TRACE(::testing::Message() << "at " << now << " s");
        // The wide tolerance leaves room for a movement that is not linear; the end values are
        // checked closely after the loop.
        EXPECT_NEAR(front->Value(), m.front, 0.2f);
        EXPECT_NEAR(trailing->Value(), m.trailing, 0.2f);
        // Of the four moments this lets through just the first, at 0.075 s, when the punch must
        // have changed the scale.
        if (now < 0.15f)
            punched = punched || !(label->GetTransform().LocalScale() == engine::Vector3::One());
    }
    EXPECT_FLOAT_EQ(front->Value(), 0.3f);
    EXPECT_FLOAT_EQ(trailing->Value(), 0.3f);
    EXPECT_TRUE(punched);
    tests::ExpectNear(label->GetTransform().LocalScale(),
                      engine::Vector3::One());  // the punch ends at its start
}

TEST_F(GaugeBarTest, WithoutALabelOnlyTheSlidersMove) {
    label->SetText("untouched");
    Bar(false).UpdateBar(-5, 10);
    // Ten steps make 0.5 s, longer than the 0.3 s that both movements need.
    runtime.StepFrames(10, 0.05f);
    EXPECT_EQ(label->Text(), "untouched");
    EXPECT_FLOAT_EQ(front->Value(), 0);  // -0.5 clamped by the slider's range
    EXPECT_FLOAT_EQ(trailing->Value(), 0);
}

TEST_F(GaugeBarTest, NoMaximumEmptiesTheBarInsteadOfPoisoningIt) {
    GaugeBar& bar = Bar(true);
    // 0 / 0 is NaN in floating point, and a slider that took it on could not move on to a proper
    // value. The second update shows that the bar still fills.
    bar.UpdateBar(0, 0);
    runtime.StepFrames(10, 0.05f);
    EXPECT_EQ(label->Text(), "0");
    EXPECT_FLOAT_EQ(front->Value(), 0);
    EXPECT_FLOAT_EQ(trailing->Value(), 0);
    bar.UpdateBar(10, 10);  // and the bar still works
    runtime.StepFrames(10, 0.05f);
    EXPECT_FLOAT_EQ(front->Value(), 1);
    EXPECT_FLOAT_EQ(trailing->Value(), 1);
}

TEST_F(GaugeBarTest, MissingSlidersFaultTheCallWithTheMissingReferenceError) {
    // No fields are loaded into this bar, so both slider references are unset.
    auto& bar = engine::CreateObject("bare").AddComponent<GaugeBar>();
    EXPECT_THROW(bar.UpdateBar(1, 2), engine::MissingReferenceError);
}

}  // namespace
