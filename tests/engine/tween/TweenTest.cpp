/*
 * Checks what Rewind, Play, Pause and Kill do to tweens and sequences that are waiting, partway or
 * nested. The fixture holds one engine and a list of event names: Linear builds tweens on local
 * floats, Mark builds callbacks that add to the list, and Update moves both along. Linear easing
 * keeps values proportional to time, so an expected value can be read straight from the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenEngine;
namespace tween = engine::tween;

class TweenControlTest : public ::testing::Test {
protected:
    // The closures refer to the caller's float, which must outlive any update that still runs the
    // tween. No liveness check or target is given.
    Tween Linear(float& value, float end, float duration) {
        return tween::To(engine, tween::Access([&value] { return value; }, [&value](float v) { value = v; }),
                         end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Mark(std::string name) {
        return [this, name] { events.push_back(name); };
    }

    TweenEngine engine;
    std::vector<std::string> events;
};

TEST_F(TweenControlTest, RewindReturnsToTheStartIncludingTheDelayAndStaysPaused) {
    float value = 0;
    Tween t = Linear(value, 10, 1.0f).SetDelay(0.5f);
    // Half of this goes to the delay, leaving 0.5 of the tween: halfway to 10.
    engine.Update(1.0f);
    ASSERT_FLOAT_EQ(value, 5);
    t.Rewind();
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    engine.Update(5.0f);
    EXPECT_FLOAT_EQ(value, 0);
    t.Play();
    engine.Update(0.5f);  // the delay again
    EXPECT_FLOAT_EQ(value, 0);
    engine.Update(0.25f);
    // 0.75 since Play, less the 0.5 delay, is a quarter of the tween.
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenControlTest, RewindOfATweenThatNeverStartedRestoresNothing) {
    float value = 3;
    Tween t = Linear(value, 10, 1.0f).SetDelay(1.0f);
    engine.Update(0.5f);
    value = 7;
    t.Rewind();
    // The delay was not over, so no start had been read. Rewind has nothing to write back and
    // leaves the 7 alone.
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenControlTest, SequenceRewindRestoresTheValuesItsTweensRead) {
    float a = 0, b = 5;
    Sequence s = engine.CreateSequence();
    s.Append(Linear(a, 1, 0.5f))
        .Append(Linear(a, 2, 0.5f))
        .Append(Linear(b, 9, 0.5f))
        .AppendCallback(Mark("end"));
    engine.Update(0.75f);
    ASSERT_FLOAT_EQ(a, 1.5f);
    b = 6;  // not reached yet: the rewind leaves it
    s.Rewind();
    // The two tweens on a read 0 and 1 as their starts. Undoing both has to finish with the
    // earlier one, or a would be left at 1.
    EXPECT_FLOAT_EQ(a, 0);  // the first tween's start, not the second's
    EXPECT_FLOAT_EQ(b, 6);
    s.Play();
    engine.Update(2.0f);
    EXPECT_FLOAT_EQ(a, 2);
    EXPECT_EQ(events, std::vector<std::string>{"end"});
}

TEST_F(TweenControlTest, KillingASequenceWithCompletingRunsTheRestOfItsTimeLineAtOnce) {
    float a = 0, b = 0;
    Sequence s = engine.CreateSequence();
    s.Append(Linear(a, 1, 1.0f))
        .AppendCallback(Mark("cb1"))
        .Append(Linear(b, 1, 1.0f))
        .AppendCallback(Mark("cb2"));
    s.OnComplete(Mark("complete"));
    engine.Update(0.5f);
    // Finishes a from halfway and runs b from its start, with the callbacks in time line order and
    // the sequence's own completion last.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"cb1", "cb2", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenControlTest, KillingWithoutCompletingStopsWhereItIs) {
    float value = 0;
    Tween t = Linear(value, 10, 1.0f).OnComplete(Mark("complete"));
    engine.Update(0.5f);
    t.Kill();
    engine.Update(1.0f);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(TweenControlTest, PauseStandsStillAndPlayGoesOn) {
    float value = 0;
    Tween t = Linear(value, 10, 1.0f);
    engine.Update(0.25f);
    t.Pause();
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    engine.Update(0.25f);
    // The 0.5 spent paused is not made up: 0.25 before and 0.25 after give half of 10.
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenControlTest, ControlsOfANestedTweenLeaveItToItsSequence) {
    float value = 0;
    Sequence s = engine.CreateSequence();
    Tween nested = Linear(value, 10, 1.0f);
    s.Append(nested);
    // Ignored, like the Pause below, because the tween now belongs to the sequence. Stopping it
    // means stopping s, which ends both.
    nested.Kill();
    nested.Pause();
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(nested.IsActive());
    s.Kill();
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(TweenControlTest, ACallbackMayKillOrRewindItsOwnSequence) {
    for (bool rewind : {false, true}) {
        float value = 0;
        Sequence s = engine.CreateSequence();
        // Runs at 0.5, in the middle of an update that has 0.25 left. That remainder must not
        // reach the second tween, or value would move on towards 5.
        s.Append(Linear(value, 1, 0.5f)).AppendCallback([&s, rewind] {
            if (rewind) {
                s.Rewind();
            } else {
                s.Kill();
            }
        });
        s.Append(Linear(value, 5, 1.0f)).AppendCallback(Mark("never"));
        engine.Update(0.75f);
        // Kill leaves the 1 the first tween ended on, while Rewind writes back its start, 0.
        EXPECT_FLOAT_EQ(value, rewind ? 0.0f : 1.0f);
        engine.Update(1.0f);
        EXPECT_FLOAT_EQ(value, rewind ? 0.0f : 1.0f);
        EXPECT_TRUE(events.empty());
        // A rewound sequence stays alive but paused, while a killed one is gone. Neither is
        // playing.
        EXPECT_EQ(s.IsActive(), rewind);
        EXPECT_FALSE(s.IsPlaying());
    }
}

}  // namespace
