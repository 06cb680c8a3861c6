/*
 * Checks the dots that LoadScreen animates behind "Now Loading" by stepping frames of 0.25 s
 * against an interval of 0.5 s and reading the label. One test walks through the cycle and
 * interferes with the text; the other stops game time and resumes it.
 */
#include "sdk-management/SDKLoadScene/LoadScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIObjects.h"

namespace {

class LoadScreenTest : public ::testing::Test {
protected:
    engine::Runtime _runtime;
    // The order of these members matters: the object is created while the runtime exists, and both
    // components are added to that object.
    engine::SceneObject& _object = engine::CreateUIObject("Loading");
    engine::TextLabel& _label = _object.AddComponent<engine::TextLabel>();
    LoadScreen& _screen = _object.AddComponent<LoadScreen>();
};

TEST_F(LoadScreenTest, CyclesFourStepsOfDotsOnePerIntervalAndOverwritesOtherText) {
    _screen.loadingText = &_label;
    _screen.dotIncrementTime = 0.5f;
    _label.SetText("placeholder");

    _runtime.Step(0.25f);  // the first frame: the start step shows the text and the first step runs
    EXPECT_EQ(_label.Text(), "Now Loading");

    struct Step {
        const char* shownAfter;  // after one more interval (two frames of 0.25 s)
        const char* meddle;      // someone else's text set just before the interval ends
    };
    // The fourth entry wraps back to no dots. In the fifth, "Ready!" must give way to the full
    // text, which shows that each step writes the whole string and doesn't append to what the
    // label holds.
    const std::vector<Step> steps = {
        {"Now Loading.", nullptr}, {"Now Loading..", nullptr}, {"Now Loading...", nullptr},
        {"Now Loading", nullptr},  {"Now Loading.", "Ready!"}, {"Now Loading..", nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shownAfter);
        _runtime.Step(0.25f);
        if (s.meddle)
            _label.SetText(s.meddle);
        _runtime.Step(0.25f);
        EXPECT_EQ(_label.Text(), s.shownAfter);
    }
}

TEST_F(LoadScreenTest, StandsStillWhileTheGameIsPaused) {
    _screen.loadingText = &_label;
    _screen.dotIncrementTime = 0.5f;
    _runtime.Step(0.25f);
    _runtime.SetTimeScale(0);
    // 20 frames of 0.25 s would be 5 s, or ten steps, if paused time counted.
    _runtime.StepFrames(20, 0.25f);
    EXPECT_EQ(_label.Text(), "Now Loading");
    _runtime.SetTimeScale(1);
    // Two frames make up exactly one interval, so a single dot shows that the pause left no steps
    // to catch up on.
    _runtime.StepFrames(2, 0.25f);
    EXPECT_EQ(_label.Text(), "Now Loading.");
}

}  // namespace
