/*
 * Feeds a TweenEngine hand-picked time steps and checks the values, callbacks and handle states
 * that come out. Properties are wrapped in getter, setter and liveness closures and handed to the
 * engine as tweens, either on their own or placed in a Sequence. Building a tween writes nothing:
 * starts are read, values written and callbacks run from inside Update, or from a kill that
 * completes. The engines are local to their tests, so no tween carries over from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/ValueTween.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenEngine;
namespace tween = engine::tween;

// A float property with a liveness flag, standing in for a component's value.
struct Property {
    float value = 0;
    bool alive = true;
    // Counts setter calls, so a write that leaves the value unchanged can be told from no write at
    // all.
    int writes = 0;
};

// The closures hold p by reference, so p has to stay in place while the engine still updates the
// tween. The trailing &p is the target that KillTweensOf(&p) matches. The returned handle may be
// dropped: the engine keeps running the tween without it.
Tween ToValue(TweenEngine& engine, Property& p, float end, float duration) {
    return tween::To(engine,
                     tween::Access([&p] { return p.value; },
                                   [&p](float v) {
                                       p.value = v;
                                       ++p.writes;
                                   },
                                   [&p] { return p.alive; }, &p),
                     end, duration);
}

// --- One tween's time line ------------------------------------------------------------------

struct TimingCase {
    const char* name;
    Ease ease;
    float delay;
    // Total number of plays, not repeats: 2 lasts two durations. -1 runs without end.
    int loops;
    // When set, the 10 is an amount added to the start, so the tween ends at 14 instead of 10.
    bool relative;
    std::vector<float> steps;  // update deltas
    float expected;            // value after the steps (start value 4, end/amount 10)
    bool active;               // still running afterwards
};

class TweenTimingTest : public ::testing::TestWithParam<TimingCase> {};

// With a duration of 1, elapsed time less the delay is also the loop progress, which keeps the
// expected values easy to work out.
TEST_P(TweenTimingTest, FollowsItsEaseDelayAndLoops) {
    const TimingCase& c = GetParam();
    TweenEngine engine;
    Property p{4};
    Tween t = ToValue(engine, p, 10, 1.0f)
                  .SetEase(c.ease)
                  .SetDelay(c.delay)
                  .SetLoops(c.loops)
                  .SetRelative(c.relative);
    for (float dt : c.steps) {
        engine.Update(dt);
    }
    EXPECT_FLOAT_EQ(p.value, c.expected);
    EXPECT_EQ(t.IsActive(), c.active);
}

// Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, hence 4 + 6 * 0.75 = 8.5. A step of 1.25 over
// two loops leaves 0.25 of the second, so 5.5. At exactly 1.0 an endless tween is back at its
// start, 4, while a finite one rests on its end. Relative loops do not accumulate: 2.5 loops give
// 4 + 5 = 9, not 29. The steps are multiples of 0.25, exact in a float, so their sums land
// precisely on the loop boundaries.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTimingTest,
    ::testing::Values(
        TimingCase{"DefaultEaseIsOutQuad", Ease::OutQuad, 0, 1, false, {0.5f}, 4 + 6 * 0.75f, true},
        TimingCase{"Linear", Ease::Linear, 0, 1, false, {0.25f}, 4 + 6 * 0.25f, true},
        TimingCase{"InOutSineMidway", Ease::InOutSine, 0, 1, false, {0.5f}, 7, true},
        TimingCase{"EndsExactlyAndIsDiscarded", Ease::OutBack, 0, 1, false, {0.5f, 0.75f}, 10, false},
        TimingCase{"RelativeEndsAtStartPlusAmount", Ease::Linear, 0, 1, true, {0.5f, 0.5f}, 14, false},
        TimingCase{"WaitsForItsDelay", Ease::Linear, 0.5f, 1, false, {0.25f, 0.25f}, 4, true},
        TimingCase{"RunsAfterItsDelay", Ease::Linear, 0.5f, 1, false, {0.25f, 0.5f}, 4 + 6 * 0.25f, true},
        TimingCase{"LoopsRestartFromTheStart", Ease::Linear, 0, 2, false, {1.25f}, 4 + 6 * 0.25f, true},
        TimingCase{"LastLoopEndsExactly", Ease::Linear, 0, 2, false, {1.25f, 0.75f}, 10, false},
        TimingCase{"EndlessLoops", Ease::Linear, 0, -1, false, {0.25f, 10.0f}, 4 + 6 * 0.25f, true},
        TimingCase{"EndlessLoopsFrameByFrame", Ease::Linear, 0, -1, false, std::vector<float>(41, 0.25f),
                   4 + 6 * 0.25f, true},
        TimingCase{"EndlessLoopRestartsOnTheLoopBoundary", Ease::Linear, 0, -1, false, {0.5f, 0.5f}, 4, true},
        TimingCase{
            "RelativeLoopsRestartFromTheFirstStart", Ease::Linear, 0, 3, true, {2.5f}, 4 + 10 * 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenEngineTest, NothingHappensInsideTheCallAndTheStartIsReadAtTheFirstUpdate) {
    TweenEngine engine;
    Property p{1};
    ToValue(engine, p, 3, 1.0f).SetEase(Ease::Linear);
    p.value = 2;  // changed after the build, before the first update
    EXPECT_EQ(p.writes, 0);
    engine.Update(0.5f);
    // Halfway from 2 to 3. A start read when the tween was built would have given 2.
    EXPECT_FLOAT_EQ(p.value, 2.5f);
}

TEST(TweenEngineTest, AZeroLengthTweenTakesEffectAtItsFirstUpdate) {
    TweenEngine engine;
    Property p{1};
    bool completed = false;
    ToValue(engine, p, 5, 0.0f).OnComplete([&] { completed = true; });
    EXPECT_FLOAT_EQ(p.value, 1);
    // A delta of zero still counts as an update: it writes the end value, runs the callback and
    // discards the tween.
    engine.Update(0.0f);
    EXPECT_FLOAT_EQ(p.value, 5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(TweenEngineTest, TweensOnOnePropertyRunInCreationOrderAndTheLaterWins) {
    TweenEngine engine;
    Property p{0};
    ToValue(engine, p, 10, 1.0f).SetEase(Ease::Linear);
    ToValue(engine, p, -10, 2.0f).SetEase(Ease::Linear);
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(p.value, -10 * 0.25f);  // both ran from 0; the second wrote last
    engine.Update(0.5f);                    // the first completes at 10, then the second writes
    EXPECT_FLOAT_EQ(p.value, -10 * 0.5f);
    // Two tweens times two updates: the earlier tween still writes although its result is
    // overwritten at once.
    EXPECT_EQ(p.writes, 4);
}

TEST(TweenEngineTest, TweensStartingInAPassReadTheirStartBeforeAnyTweenWrites) {
    TweenEngine engine;
    Property p{0};
    ToValue(engine, p, 10, 1.0f).SetEase(Ease::Linear);
    engine.Update(0.5f);
    p.value = 8;  // set, then a new tween from it while the older one still runs
    ToValue(engine, p, 0, 1.0f).SetEase(Ease::Linear);
    engine.Update(0.25f);
    // At 0.75 the older tween writes 7.5 before the new one writes. Had the new one read its start
    // after that, it would give 7.5 * 0.75 = 5.625 instead of 6.
    EXPECT_FLOAT_EQ(p.value, 8 - 8 * 0.25f);  // from the 8, not from the older tween's 7.5
}

TEST(TweenEngineTest, ATweenCreatedByATweenCallbackFirstAdvancesInTheNextUpdate) {
    TweenEngine engine;
    Property first{0}, second{0};
    ToValue(engine, first, 1, 0.1f).OnComplete([&] {
        ToValue(engine, second, 1, 1.0f).SetEase(Ease::Linear);
    });
    // The step outlasts the 0.1 duration, so the callback adds a tween while the engine is in the
    // middle of its pass.
    engine.Update(0.2f);
    EXPECT_FLOAT_EQ(first.value, 1);
    EXPECT_EQ(second.writes, 0);
    engine.Update(0.25f);
    // Only the second step counts. The 0.2 of the update that created the tween is not applied to
    // it, or this would be 0.45.
    EXPECT_FLOAT_EQ(second.value, 0.25f);
}

TEST(TweenEngineTest, ATweenWhoseTargetIsGoneEndsSilently) {
    TweenEngine engine;
    Property p{0};
    bool completed = false;
    Tween t = ToValue(engine, p, 1, 1.0f).OnComplete([&] { completed = true; });
    engine.Update(0.25f);
    // Taken while the target is alive, so the later comparison shows that the setter was not
    // called again, not even for a last write.
    const int writes = p.writes;
    p.alive = false;
    engine.Update(0.25f);
    // Goes past the full duration, where a tween still running would have completed and called
    // back.
    engine.Update(1.0f);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(TweenEngineTest, AThrowingCallbackOrSetterIsLoggedAndTheOthersGoOn) {
    TweenEngine engine;
    engine::Runtime runtime;  // whose log the capture hears
    // Declared after the runtime, so it is destroyed before the runtime whose log it listens to.
    engine::LogCapture log;
    // The echo switch is static and outlives this test, so it is turned back on once the faults
    // have been logged.
    engine::Log::SetEcho(false);
    Property ok{0};
    float thrown = 0;
    ToValue(engine, ok, 1, 0.1f).OnComplete([] { throw std::runtime_error("callback fault"); });
    tween::To(engine,
              tween::Access([&] { return thrown; }, [](float) { throw std::runtime_error("setter fault"); }),
              1.0f, 1.0f);
    Property after{0};
    ToValue(engine, after, 1, 1.0f).SetEase(Ease::Linear);
    engine.Update(0.5f);
    engine::Log::SetEcho(true);
    EXPECT_FLOAT_EQ(ok.value, 1);
    EXPECT_FLOAT_EQ(after.value, 0.5f);
    // One error from the completion callback and one from the setter. Both are caught inside
    // Update, which is why the tween created after them still advances to 0.5.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(engine.ActiveCount(), 1);  // the faulty tween ended, `after` runs on
}

TEST(TweenEngineTest, HandlesGoInertWhenTheTweenOrTheEngineIsGone) {
    // Declared outside the block so that the handles outlive the engine they point into.
    Tween done, killed;
    Sequence sequence;
    {
        TweenEngine engine;
        Property p{0};
        done = ToValue(engine, p, 1, 0.1f);
        killed = ToValue(engine, p, 1, 1.0f);
        sequence = engine.CreateSequence();
        killed.Kill();
        EXPECT_FALSE(killed.IsActive());
        engine.Update(0.2f);
        EXPECT_FALSE(done.IsActive());
        EXPECT_FALSE(sequence.IsActive());  // empty: completed at its first update
        // A freed slot is reused; the old handle must not reach the new tween.
        Tween reused = ToValue(engine, p, 5, 1.0f);
        // Both handles are stale by now. Kill and Rewind through them do nothing, even if the new
        // tween occupies a slot one of them once named.
        done.Kill();
        killed.Rewind();
        EXPECT_TRUE(reused.IsActive());
    }
    // The engine is destroyed here. Setters on a dead handle are ignored but still return it, so a
    // chain needs no check between its calls.
    done.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {});
    done.Kill(true);
    sequence.AppendInterval(1).Play();
    EXPECT_FALSE(done.IsActive());
    // An inert handle reports a length of zero instead of the 0.1 it was built with.
    EXPECT_EQ(done.Duration(), 0.0f);
}

TEST(TweenEngineTest, AColourThroughAGetterAndSetterKeepsWritingWithoutALivenessCheck) {
    TweenEngine engine;
    auto material = std::make_unique<engine::Color>(1, 1, 0, 1);
    // The closures keep this raw pointer, which stays valid because the unique_ptr holds the
    // colour until the test ends.
    engine::Color* colour = material.get();
    // Given just a getter and a setter, Access has no liveness test to stop the tween and no
    // target to kill it by.
    tween::To(engine, tween::Access([colour] { return *colour; }, [colour](engine::Color c) { *colour = c; }),
              engine::Color::Black(), 0.5f);
    engine.Update(0.25f);
    EXPECT_FLOAT_EQ(colour->r, 1 - 0.75f);  // out-quad at half time
    EXPECT_FLOAT_EQ(colour->a, 1);
    engine.Update(0.25f);
    EXPECT_EQ(*colour, engine::Color::Black());
}

// --- Kill by target ------------------------------------------------------------------------

TEST(TweenEngineTest, KillByTargetReachesTopLevelTweensOnly) {
    TweenEngine engine;
    Property p{0}, other{0};
    int completions = 0;
    ToValue(engine, p, 1, 1.0f).OnComplete([&] { ++completions; });
    ToValue(engine, p, 2, 1.0f).OnComplete([&] { ++completions; });
    ToValue(engine, other, 1, 1.0f);
    Sequence plain = engine.CreateSequence();
    // The nested tween has &p as its target, but that neither passes to the sequence nor lets the
    // kill reach inside it.
    plain.Append(ToValue(engine, p, 3, 1.0f));
    Sequence targeted = engine.CreateSequence().SetTarget(&p);
    targeted.AppendInterval(1);

    EXPECT_EQ(engine.KillTweensOf(&p), 3);  // the two tweens and the sequence given the target
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(plain.IsActive());
    EXPECT_FALSE(targeted.IsActive());
    // The tween on other and the plain sequence remain. The tween nested in the sequence is not
    // counted separately.
    EXPECT_EQ(engine.ActiveCount(), 2);
}

TEST(TweenEngineTest, KillByTargetWithCompletingJumpsToTheEndFirst) {
    TweenEngine engine;
    Property p{0};
    std::vector<float> seenAtComplete;
    ToValue(engine, p, 10, 1.0f).SetDelay(5).SetRelative().OnComplete([&] {
        seenAtComplete.push_back(p.value);
    });
    p.value = 1;  // never started: the start is read by the kill
    EXPECT_EQ(engine.KillTweensOf(&p, true), 1);
    // The kill skips the delay of 5, reads the start 1 and adds 10. The callback sees 11, so the
    // final value is written before it runs.
    EXPECT_EQ(seenAtComplete, std::vector<float>{11});
}

// --- Sequences -----------------------------------------------------------------------------

// Records when each callback runs, in sequence time.
struct Recorder {
    std::vector<std::string> events;
    std::function<void()> Mark(std::string name) {
        // The name is copied but the recorder is held by pointer, so it must outlive the updates
        // that may run the callback.
        return [this, name] { events.push_back(name); };
    }
};

TEST(SequenceTest, PlacesAppendedAndJoinedItemsOnOneTimeLine) {
    TweenEngine engine;
    Recorder r;
    Property a{0}, b{0}, c{0};
    Sequence s = engine.CreateSequence();
    s.Append(ToValue(engine, a, 1, 0.25f).SetEase(Ease::Linear))  // 0 .. 0.25
        .AppendCallback(r.Mark("cb1"))                            // 0.25
        .Join(ToValue(engine, b, 1, 0.5f).SetEase(Ease::Linear))  // 0.25 .. 0.75: joined after a callback
        .Append(ToValue(engine, c, 1, 0.25f).SetDelay(0.25f))     // 1 .. 1.25: the delay shifts it
        .AppendInterval(0.25f)                                    // to 1.5
        .AppendCallback(r.Mark("end"));
    // The append after b starts from the end of the joined item, 0.75. The delay of 0.25 and c's
    // own 0.25 lead to 1.25, and the interval to 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    engine.Update(0.375f);
    EXPECT_FLOAT_EQ(a.value, 1);
    // b began at 0.25, so it is 0.125 into its 0.5, a quarter of the way.
    EXPECT_FLOAT_EQ(b.value, 0.25f);
    EXPECT_EQ(r.events, std::vector<std::string>{"cb1"});
    engine.Update(0.625f);  // 1.0: c has just started
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_FLOAT_EQ(c.value, 0);
    // Reaching its start exactly already makes c write once, with the start value, so the count
    // shows what the value 0 cannot.
    EXPECT_EQ(c.writes, 1);
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(c.value, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"cb1", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, CallbacksAtOnePositionRunInTheOrderPlaced) {
    TweenEngine engine;
    Recorder r;
    Sequence s = engine.CreateSequence();
    s.AppendCallback(r.Mark("a")).AppendCallback(r.Mark("b")).AppendInterval(0.5f);
    s.AppendCallback(r.Mark("c")).AppendCallback(r.Mark("d")).AppendCallback(r.Mark("e"));
    // A zero step is enough to run callbacks placed at time 0. The next update does not run them
    // again.
    engine.Update(0.0f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"a", "b"}));
    engine.Update(0.5f);
    EXPECT_EQ(r.events, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(SequenceTest, ItsOwnTimeLineIsLinearWhileNestedTweensKeepTheirEases) {
    TweenEngine engine;
    Property p{0};
    Sequence s = engine.CreateSequence();
    s.Append(ToValue(engine, p, 1, 1.0f));  // default out-quad
    engine.Update(0.5f);
    // Out-quad is applied once. Were the sequence's own time eased as well, 0.75 would be eased
    // again to 0.9375.
    EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST(SequenceTest, NestedStartValuesAreReadWhenTheSequenceReachesThem) {
    TweenEngine engine;
    Property p{0};
    Sequence s = engine.CreateSequence();
    s.Append(ToValue(engine, p, 4, 0.5f).SetEase(Ease::Linear));
    s.Append(ToValue(engine, p, 2, 0.5f).SetRelative().SetEase(Ease::Linear));
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(p.value, 4);
    engine.Update(0.5f);
    // A start read when the sequence was built would be 0, and this would end at 2.
    EXPECT_FLOAT_EQ(p.value, 6);  // relative to the 4 the first tween left
}

TEST(SequenceTest, AnEmptySequenceCompletesAtItsFirstUpdate) {
    TweenEngine engine;
    bool completed = false;
    Sequence s = engine.CreateSequence().OnComplete([&] { completed = true; });
    // A new sequence stays active until an update reaches it, which leaves time to append items
    // after CreateSequence.
    EXPECT_TRUE(s.IsActive());
    engine.Update(0.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(SequenceTest, LoopsRestartTheWholeTimeLine) {
    TweenEngine engine;
    Recorder r;
    Property p{0};
    Sequence s = engine.CreateSequence();
    s.Append(ToValue(engine, p, 1, 0.5f).SetEase(Ease::Linear)).AppendCallback(r.Mark("end")).SetLoops(3);
    // One loop of 0.5 is over and the second is halfway, so "end" has run once.
    engine.Update(0.75f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_EQ(r.events.size(), 1u);
    // Takes the total to 1.75, past the three loops' 1.5. This single step crosses two loop ends
    // and runs the callback at both.
    engine.Update(1.0f);
    EXPECT_FLOAT_EQ(p.value, 1);
    EXPECT_EQ(r.events.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, ASequenceEndsSilentlyWhenANestedTargetIsGone) {
    TweenEngine engine;
    Recorder r;
    Property p{0};
    Sequence s = engine.CreateSequence();
    s.Append(ToValue(engine, p, 1, 0.5f)).AppendCallback(r.Mark("after")).OnComplete(r.Mark("complete"));
    engine.Update(0.25f);
    p.alive = false;
    // Would carry the time line to 0.75, beyond both the callback at 0.5 and the completion.
    // Neither runs once the target is gone.
    engine.Update(0.5f);
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST(SequenceTest, PlacingRefusesTweensThatCannotBePlaced) {
    TweenEngine engine;
    Property p{0};
    Tween running = ToValue(engine, p, 1, 1.0f);
    engine.Update(0.1f);
    Sequence s = engine.CreateSequence();
    // A tween that has already advanced on its own can't be placed. The refusal leaves the
    // sequence usable, as the later Append shows.
    EXPECT_THROW(s.Append(running), std::logic_error);
    // Endless loops give the tween no end, so nothing could be placed after it.
    EXPECT_THROW(s.Append(ToValue(engine, p, 1, 1.0f).SetLoops(-1)), std::invalid_argument);
    Tween placed = ToValue(engine, p, 1, 1.0f);
    s.Append(placed);
    EXPECT_THROW(s.Join(placed), std::logic_error);
    // Once placed, a tween's timing is fixed, since the positions in the sequence were worked out
    // from it.
    EXPECT_THROW(placed.SetDelay(1), std::logic_error);
    EXPECT_THROW(s.Append(Tween()), std::invalid_argument);
    engine.Update(0.1f);
    // The update has started the sequence, and from then on its time line is closed to new items.
    EXPECT_THROW(s.AppendCallback([] {}), std::logic_error);
}

}  // namespace
