/*
 * Checks a timer that its owner advances once per frame. A step adds the frame time, raises the
 * tick event, and raises completion when the ended state, a count above the limit, has changed
 * over the step; a loop then takes one limit off the count. Most rules are checked by a table of
 * moves, where a move is either a frame or a direct change between frames. The other tests cover
 * pausing, listeners that alter the timer, progress and saved fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "MyAssets/Timer/Timer.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

namespace {

/// Advances its timer every frame, as the timers' owners do.
class TimerOwner : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(TimerOwner)
    std::optional<Timer> Held;

protected:
    void OnFrame() override {
        if (Held)
            Held->Update();
    }
};

class TimerTest : public ::testing::Test {
protected:
    /// Makes the owner's timer, counting its completions and ticks.
    Timer& Make(float limit, bool loop) {
        // Replaces the timer held before, together with its listeners. The returned reference
        // points into the optional, so the next Make call ends its validity.
        owner.Held.emplace(limit, loop, [this] { ++completions; });
        owner.Held->_onTick->AddListener([this] { ++ticks; });
        return *owner.Held;
    }
    void Frame(float delta) { runtime.Step(delta); }

    engine::Runtime runtime;
    TimerOwner& owner = engine::CreateObject("owner").AddComponent<TimerOwner>();
    int completions = 0;
    int ticks = 0;
};

// Marks a move whose total is not compared. NaN is unequal even to itself, so the test for it has
// to use isnan.
constexpr float Unchecked = std::numeric_limits<float>::quiet_NaN();

/// One move of a scripted case: a frame of `Delta` seconds, or `Act` between frames; then the
/// expected state.
struct Move {
    float Delta;
    // When set, it replaces the frame and Delta is ignored; an empty function means a frame step.
    std::function<void(Timer&)> Act;
    int Completions;
    bool Ended;
    float Total = Unchecked;
};

struct Case {
    const char* Name;
    float Limit;
    bool Loop;
    std::vector<Move> Moves;
};

TEST_F(TimerTest, CompletesWhenTheEndedStateChangesAndLoopsOncePerLimit) {
    // Writes the field directly, while add goes through AddTime; both change the count without
    // raising an event.
    auto set = [](float t) { return [t](Timer& timer) { timer.TotalTime = t; }; };
    auto add = [](float t) { return [t](Timer& timer) { timer.AddTime(t); }; };
    // Worked example for the loop with limit 0.1: a step of 0.25 completes once and leaves 0.15,
    // still above the limit. The next step of 0 completes again and leaves 0.05, and the third has
    // nothing left to complete. Without a loop, a count set past the limit between frames never
    // completes, because the step both begins and ends in the ended state.
    const Case cases[] = {
        {"ends in the step that passes the limit, once",
         0.25f,
         false,
         {{0.1f, {}, 0, false}, {0.1f, {}, 0, false}, {0.1f, {}, 1, true}, {0.1f, {}, 1, true}}},
        {"a count equal to the limit is not ended",
         0.25f,
         false,
         {{0, set(0.25f), 0, false}, {0, {}, 0, false}, {0, add(0.001f), 0, true}}},
        {"limit 0: a zero step only ticks, the first positive step ends",
         0,
         false,
         {{0, {}, 0, false, 0}, {0.1f, {}, 1, true}}},
        {"moving past the limit between steps is no crossing",
         1,
         false,
         {{0, add(2), 0, true}, {0.1f, {}, 0, true}}},
        {"a count written back to 0 crosses again",
         0.25f,
         false,
         {{0.3f, {}, 1, true}, {0, set(0), 1, false}, {0.2f, {}, 1, false}, {0.1f, {}, 2, true}}},
        {"a loop keeps its overshoot", 1, true, {{0, set(0.98f), 0, false}, {0.05f, {}, 1, false, 0.03f}}},
        {"a loop owes one completion per limit counted, one a step",
         0.1f,
         true,
         {{0.25f, {}, 1, true, 0.15f}, {0, {}, 2, false, 0.05f}, {0, {}, 2, false, 0.05f}}},
        {"a loop moved past several limits between steps catches up",
         0.25f,
         true,
         {{0, add(0.6f), 0, true}, {0, {}, 1, true, 0.35f}, {0, {}, 2, false, 0.1f}, {0, {}, 2, false}}},
    };
    for (const Case& c : cases) {
        completions = ticks = 0;
        Timer& timer = Make(c.Limit, c.Loop);
        for (size_t i = 0; i < c.Moves.size(); ++i) {
            const Move& m = c.Moves[i];
            if (m.Act) {
                const int ticksBefore = ticks;
                m.Act(timer);
                EXPECT_EQ(ticks, ticksBefore) << c.Name << " move " << i;  // setters raise nothing
            } else {
                const int ticksBefore = ticks;
                Frame(m.Delta);
                // A frame gives exactly one tick, even with a delta of 0 or after the timer has
                // ended.
                EXPECT_EQ(ticks, ticksBefore + 1) << c.Name << " move " << i;
            }
            EXPECT_EQ(completions, m.Completions) << c.Name << " move " << i;
            EXPECT_EQ(timer.IsEnd(), m.Ended) << c.Name << " move " << i;
            if (!std::isnan(m.Total)) {
                EXPECT_NEAR(timer.TotalTime, m.Total, 1e-5f) << c.Name << " move " << i;
            }
        }
    }
}

TEST_F(TimerTest, PausedStepsDoNothingAndPauseAndResumeAlwaysRaise) {
    Timer& timer = Make(0.1f, false);
    int pauses = 0, resumes = 0;
    timer._onPause->AddListener([&] { ++pauses; });
    timer._onResume->AddListener([&] { ++resumes; });
    timer.Resume();  // not paused: still raised
    timer.Pause();
    timer.Pause();
    // 0.5 s would pass the limit of 0.1 s five times over, so the zeros below show that the paused
    // step was skipped, tick included.
    Frame(0.5f);
    EXPECT_EQ(timer.TotalTime, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(completions, 0);
    timer.Resume();
    Frame(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 2);
}

TEST_F(TimerTest, ATickListenerThatLowersTheCountCompletesTheStep) {
    Timer& timer = Make(1, false);
    timer.SetTime(1.5f);
    // The count starts ended at 1.5 and reaches 1.6, then the tick listener sets it to 1, which is
    // not above the limit. The ended state is compared after the tick, so this change from ended
    // to not ended counts as a completion.
    timer._onTick->AddListener([&] { timer.TotalTime = 1; });
    Frame(0.1f);
    EXPECT_FALSE(timer.IsEnd());
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, ListsMayBeClearedEvenByTheirOwnListener) {
    Timer& timer = Make(0.1f, true);
    timer._onTick = nullptr;
    // Drops the list while it is being raised, so the raise must not depend on the field staying
    // set.
    timer._onComplete->AddListener([&] { timer._onComplete = nullptr; });
    Frame(0.2f);
    // The loop kept 0.1 and reaches 0.3, past the limit again, but no list is left to notify, so
    // completions stays 1.
    Frame(0.2f);
    EXPECT_EQ(completions, 1);
    timer._onPause = nullptr;
    timer._onResume = nullptr;
    timer.Pause();
    timer.Resume();
    EXPECT_FALSE(timer.IsPause);
}

TEST_F(TimerTest, ProgressFollowsFloatDivision) {
    Timer timer(2, false);
    // The quotient is not clamped: 4 over a limit of 2 gives 2.
    const std::pair<float, float> cases[] = {{0, 0}, {1, 0.5f}, {4, 2}};
    for (auto [total, progress] : cases) {
        timer.SetTime(total);
        EXPECT_FLOAT_EQ(timer.GetProgress(), progress);
    }
    // Leaves both count and limit at 0, so progress is 0/0, which is NaN; with the count at -1 it
    // becomes -1/0, negative infinity.
    timer.ResetTimer(0);
    EXPECT_TRUE(std::isnan(timer.GetProgress()));
    timer.SetTime(-1);
    EXPECT_EQ(timer.GetProgress(), -std::numeric_limits<float>::infinity());
}

TEST_F(TimerTest, ASerializedTimerKeepsItsFields) {
    Timer original(3, true);
    original.TotalTime = 1.5f;
    original.IsPause = true;
    const engine::FieldValue saved = engine::FieldCodec<Timer>::Save(original);
    // Starts with other values in the four fields, so a match afterwards can only come from the
    // load.
    Timer loaded(0, false);
    engine::FieldCodec<Timer>::Load(saved, loaded);
    EXPECT_EQ(loaded.LimitTime, 3);
    EXPECT_EQ(loaded.TotalTime, 1.5f);
    EXPECT_TRUE(loaded.IsLoop);
    EXPECT_TRUE(loaded.IsPause);
    // The list exists after loading but has no listeners, so an owner has to add its own again.
    ASSERT_TRUE(loaded._onComplete);
    EXPECT_EQ(loaded._onComplete->ListenerCount(), 0u);
    // A bare number is not the saved form of a timer and is refused with an error.
    EXPECT_THROW(engine::FieldCodec<Timer>::Load(engine::FieldValue(2.0), loaded), engine::FieldError);
}

}  // namespace
