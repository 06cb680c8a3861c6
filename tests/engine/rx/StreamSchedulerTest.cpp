/*
 * Checks when delayed stream elements arrive. Delay and DelayFrame hand an element to the
 * scheduler of the runtime that is current at the push, and Step delivers it in the StreamDelays
 * phase of the frame in which it is due. The tests step with chosen deltas, many of them exact
 * binary fractions, and log the frame of delivery, so the expected frames follow from simple sums.
 * They also cover the order within a frame, a subscriber that throws, and the dropping of pending
 * elements when a subscription, its source or its scene ends.
 */
#include "engine/rx/StreamScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subject.h"

#include "engine/rx/RxTestSupport.h"

namespace engine::rx {
namespace {

using tests::Tag;

// Records the phase being ticked, and pushes from inside a chosen phase of the frame. Created
// before the scheduler, so in each phase it runs first.
class PhaseProbe : public RuntimeService {
public:
    // The exchange empties Push before the call, so a stored action runs once and not again in
    // later frames.
    void Tick(FramePhase phase, float) override {
        Phase = phase;
        if (phase == PushPhase && Push)
            std::exchange(Push, nullptr)();
    }
    FramePhase Phase = FramePhase::Render;
    // Input comes before the delay phase, so an element pushed there can still be delivered in the
    // same frame.
    FramePhase PushPhase = FramePhase::Input;
    std::function<void()> Push;
};

class StreamSchedulerTest : public ::testing::Test {
protected:
    // Asking for the probe first and the scheduler second fixes their order of creation, and with
    // it the order in which they are ticked.
    StreamSchedulerTest() : probe(runtime.Service<PhaseProbe>()) { (void)StreamScheduler::Current(); }

    // Steps until `done` or `limit` frames have run.
    void StepUntil(const std::function<bool()>& done, float delta, int limit = 20) {
        // The condition is tested before each step, so no frame runs if it already holds. The
        // limit turns a missing delivery into a failed check instead of an endless loop.
        for (int i = 0; i < limit && !done(); ++i)
            runtime.Step(delta);
    }

    // Must stay above probe, whose initialiser uses it.
    Runtime runtime;
    PhaseProbe& probe;
};

TEST(StreamSchedulerTimeTest, TimeDelayDeliversInTheFirstFrameAtOrPastTheDueGameTime) {
    struct Case {
        const char* name;
        float delta;
        float timeScale;
        float delay;
        int64_t frame;  // of delivery; -1: not within 20 frames. The push follows frame 1.
    };
    // The push happens at the time of frame 1. With delta 0.125 and delay 0.1 the element is due
    // at 0.225 and frame 2 reaches 0.25. With 0.0625 it is due at 0.1625, which frame 3 reaches at
    // 0.1875. An element due at 0.75 is delivered in the frame that lands on 0.75, so the
    // comparison is inclusive.
    const Case cases[] = {
        {"due between frames", 0.125f, 1, 0.1f, 2},
        {"several frames", 0.0625f, 1, 0.1f, 3},
        {"due exactly at a frame", 0.25f, 1, 0.5f, 3},
        {"scaled time", 0.125f, 0.5f, 0.1f, 3},
        {"paused time", 0.125f, 0, 0.1f, -1},
        {"zero delay waits for the next phase", 0.125f, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime per case, so that time scale, game time and frame count start afresh.
        Runtime caseRuntime;
        caseRuntime.SetTimeScale(c.timeScale);
        caseRuntime.Step(c.delta);
        Subject<int> source;
        std::vector<int64_t> frames;
        source.Delay(c.delay).Subscribe([&](int) { frames.push_back(caseRuntime.FrameCount()); });

        source.OnNext(1);
        // Even a zero delay must not deliver inside OnNext.
        EXPECT_TRUE(frames.empty());
        caseRuntime.StepFrames(20, c.delta);
        EXPECT_EQ(frames, c.frame < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{c.frame});
    }
}

TEST_F(StreamSchedulerTest, FrameDelayCountsFromTheFrameOfThePush) {
    struct Case {
        const char* name;
        int frames;
        bool pushInsideFrame;  // in frame 2 before the delay phase; else after frame 1 ended
        int64_t frame;
    };
    // After frame 1 has ended, its delay phase is over, so delays of zero and one both lead to
    // frame 2. A push in frame 2 before the phase counts from there: zero gives 2, one gives 3 and
    // three gives 5.
    const Case cases[] = {
        {"zero after the phase", 0, false, 2},
        {"one after the phase", 1, false, 2},
        {"zero before the phase", 0, true, 2},
        {"one before the phase", 1, true, 3},
        {"three", 3, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.Step(0.1f);
        const int64_t start = runtime.FrameCount();
        Subject<int> source;
        std::vector<int64_t> frames;
        // The runtime is shared by the cases, so frames are renumbered: the one stepped just
        // before the push counts as 1.
        source.DelayFrame(c.frames).Subscribe(
            [&](int) { frames.push_back(runtime.FrameCount() - start + 1); });
        if (c.pushInsideFrame) {
            // Just stores the push; it runs in the Input phase of the next step.
            probe.Push = [&] { source.OnNext(1); };
        } else {
            source.OnNext(1);
        }
        runtime.StepFrames(6, 0.1f);
        EXPECT_EQ(frames, std::vector<int64_t>{c.frame});
    }
}

TEST_F(StreamSchedulerTest, ChainedDelaysRunInTheDelayPhaseAndAFrameDelayFollowsTheTimeDelay) {
    ReactiveCollection<std::string> hand;
    std::vector<std::string> log;
    // Read by the last filter of the second chain when an element comes out of the delays, not
    // when the item is added.
    bool fixed = true;
    auto note = [&](const std::string& what) {
        log.push_back(what + " frame " + std::to_string(runtime.FrameCount()) +
                      (probe.Phase == FramePhase::StreamDelays ? "" : " outside the delay phase"));
    };
    // One chain per subscriber, as a screw and a board subscribe to the same add stream.
    hand.ObserveAdd()
        .Where([](const CollectionAddEvent<std::string>& added) { return added.Value == "red"; })
        .Delay(0.1f)
        .Subscribe([&](const CollectionAddEvent<std::string>& added) { note("pin off " + added.Value); });
    hand.ObserveAdd()
        .Delay(0.1f)
        .DelayFrame(1)
        .Where([&](const CollectionAddEvent<std::string>&) { return fixed; })
        .Subscribe([&](const CollectionAddEvent<std::string>& added) {
            note("test " + added.Value);
            fixed = false;
        });

    runtime.Step(0.0625f);  // frame 1
    hand.Add("red");
    runtime.Step(0.0625f);  // frame 2
    hand.Add("green");
    hand.Add("red");
    // The first red is due at 0.1625 and leaves the time delay in frame 3, then waits one frame
    // more. Green and the second red are due at 0.225, which is frame 4, where the time-delayed
    // "pin off" runs ahead of the frame-delayed "test".
    StepUntil([&] { return log.size() >= 3; }, 0.0625f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"pin off red frame 3", "pin off red frame 4", "test red frame 4"}));

    // The later elements meet the filter after the first one has changed its state.
    runtime.StepFrames(3, 0.0625f);
    // Green and the second red reach the filter in frame 5, after the test in frame 4 has cleared
    // the flag, so the log does not grow.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(StreamSchedulerTest, DueElementsRunByDueTimeThenFrameElementsThenLaterSchedules) {
    Subject<std::string> early, late, framed;
    std::vector<std::string> log;
    auto record = [&](const std::string& value) {
        log.push_back(value + std::to_string(runtime.FrameCount()));
        // Although framed has a delay of zero, D does not join the delivery that is under way; it
        // arrives in frame 4.
        if (value == "A")
            framed.OnNext("D");  // scheduled during delivery: a later frame
    };
    // The later due time is subscribed first and also pushed first, so B ahead of A can come from
    // the due times alone.
    late.Delay(0.2f).Subscribe(record);
    early.Delay(0.0625f).Subscribe(record);
    framed.DelayFrame(0).Subscribe(record);

    runtime.Step(0.125f);
    late.OnNext("A");  // due 0.325
    runtime.Step(0.125f);
    early.OnNext("B");  // due 0.3125
    framed.OnNext("C");
    // Game time reaches 0.375, so both timed elements are due in this one frame, and C follows
    // them as a frame-counted element.
    runtime.Step(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"B3", "A3", "C3"}));
    runtime.Step(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"B3", "A3", "C3", "D4"}));
}

TEST_F(StreamSchedulerTest, AFaultyDelayedSubscriberIsLoggedAndTheOthersGoOn) {
    Subject<int> source;
    std::vector<int> received;
    // Subscribed ahead of the recording one, so its exception comes first and would stop the other
    // delivery if it were not contained.
    source.Delay(0).Subscribe([](int) { throw std::runtime_error("subscriber broke"); });
    source.Delay(0).Subscribe([&](int value) { received.push_back(value); });

    LogCapture capture;
    source.OnNext(7);
    runtime.Step(0.1f);

    EXPECT_EQ(received, std::vector<int>{7});
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("delayed stream element"), std::string::npos);
    EXPECT_NE(capture.Errors()[0].find("subscriber broke"), std::string::npos);
}

TEST_F(StreamSchedulerTest, DelaysHoldingManyElementsAtOnceDeliverThemAllInPushOrder) {
    Subject<int> source;
    std::vector<std::string> log;
    const int64_t start = runtime.FrameCount();
    auto record = [&](const char* stage) {
        // The parameter stage is captured by value because it is gone once record has returned,
        // while the inner lambda is called much later.
        return [&, stage](int value) {
            log.push_back(Tag(Tag(stage, value) + "@", int(runtime.FrameCount() - start)));
        };
    };
    Subscription first = source.Delay(0.1f).Subscribe(record("A"));
    Subscription second = source.Delay(0.1f).Subscribe(record("B"));

    // More pending elements per stage than a stage keeps inside itself.
    runtime.Step(0.0625f);
    // Pushed at 0.0625 and due at 0.1625, so these six arrive in frame 3. Values 6 and 7 are
    // pushed at 0.125, due at 0.225, and arrive in frame 4.
    for (int value = 0; value < 6; ++value)
        source.OnNext(value);
    runtime.Step(0.0625f);
    source.OnNext(6);
    source.OnNext(7);
    StepUntil([&] { return log.size() >= 16; }, 0.0625f);
    std::vector<std::string> expected;
    // The stages alternate, A0, B0, A1, B1, because elements due at the same time run in the order
    // of their push and not stage by stage.
    for (int value = 0; value < 8; ++value) {
        for (const char* stage : {"A", "B"})
            expected.push_back(Tag(Tag(stage, value) + "@", value < 6 ? 3 : 4));
    }
    EXPECT_EQ(log, expected);

    // The slots are reused; ending the subscriptions drops what they hold.
    log.clear();
    for (int value = 0; value < 7; ++value)
        source.OnNext(value);
    // Both stages hold seven elements at this point. Disposing the first drops its share, and the
    // seven entries that follow come from B.
    first.Dispose();
    runtime.StepFrames(4, 0.0625f);
    EXPECT_EQ(log.size(), 7u);
    second.Dispose();
    for (int value = 0; value < 7; ++value)
        source.OnNext(value);
    // Both subscriptions are gone, so the last seven pushes found nobody to wait for.
    EXPECT_EQ(StreamScheduler::Current().PendingCount(), 0u);
}

TEST(StreamSchedulerRuntimeTest, AnElementGoesToTheRuntimeCurrentAtItsPush) {
    {
        Runtime a;
        Runtime b;  // current from here
        Subject<int> source;
        std::vector<std::string> log;
        source.Delay(0).Subscribe(
            [&](int value) { log.push_back(Tag(Runtime::TryCurrent() == &a ? "a" : "b", value)); });
        source.OnNext(1);
        // Stepping a makes it the current runtime, so the next push lands in its scheduler, while
        // element 1 stays with b until b is stepped.
        a.Step(0.1f);  // current again, and nothing of its own to deliver
        source.OnNext(2);
        b.Step(0.1f);
        a.Step(0.1f);
        EXPECT_EQ(log, (std::vector<std::string>{"b1", "a2"}));
    }
    // A runtime made again in the same place (tests make one after another) has its own scheduler.
    std::optional<Runtime> runtime;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // emplace reuses the storage of the optional, so the new runtime has the address of the
        // previous one. A scheduler remembered by address alone would be the dead one from the
        // round before.
        runtime.emplace();
        Subject<int> source;
        std::vector<int> received;
        source.Delay(0).Subscribe([&](int value) { received.push_back(value); });
        source.OnNext(round);
        runtime->Step(0.1f);
        EXPECT_EQ(received, std::vector<int>{round});
        // The source is declared inside the loop body, so here it outlives its runtime and ends
        // its subscription after the scheduler has gone.
        runtime.reset();
    }
}

// A component that owns a stream, as a level's manager owns its hand.
class Emitter : public Component {
public:
    ENGINE_OBJECT_TYPE(Emitter)
    Subject<int> Stream;
};

TEST_F(StreamSchedulerTest, PendingElementsOfAnEndedSubscriptionAreDropped) {
    enum class End { DisposeSubscription, DestroySource, UnloadScene };
    const std::pair<const char*, End> cases[] = {
        {"subscription disposed", End::DisposeSubscription},
        {"source destroyed", End::DestroySource},
        {"scene unloaded", End::UnloadScene},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        Emitter* emitter = nullptr;
        runtime.LoadScene(SceneSource{"Level", [&](Scene& scene) {
                                          emitter = &scene.CreateObject("Manager").AddComponent<Emitter>();
                                      }});
        runtime.Step(0.1f);
        ASSERT_NE(emitter, nullptr);
        auto standalone = std::make_unique<Subject<int>>();
        // One case needs a subject it can destroy by itself; the other two use the stream of the
        // component, which goes away with its scene.
        Subject<int>& source = end == End::DestroySource ? *standalone : emitter->Stream;

        // Once the local copy is reset, the callback alone keeps the token alive, so an expired
        // weak pointer proves that the chain was freed and not merely silenced.
        auto token = std::make_shared<int>(0);
        std::weak_ptr<int> chain = token;
        int received = 0;
        Subscription subscription =
            source.Delay(0.5f).DelayFrame(1).Subscribe([&received, token](int) { ++received; });
        token.reset();
        source.OnNext(1);
        runtime.Step(0.1f);
        // After 0.1 of the 0.5 delay the element is still in the first stage, and it counts once
        // although the chain has two delays.
        EXPECT_EQ(StreamScheduler::Current().PendingCount(), 1u);

        switch (end) {
            case End::DisposeSubscription:
                subscription.Dispose();
                break;
            case End::DestroySource:
                standalone.reset();
                break;
            case End::UnloadScene:
                runtime.LoadScene(SceneSource{"Next", nullptr});
                break;
        }
        // Ten frames of 0.1 go well past the time delay and the extra frame, so an element that
        // was still held would have been delivered by now. In the last two cases the subscription
        // handle is still in scope, and the chain has to be freed all the same.
        runtime.StepFrames(10, 0.1f);
        EXPECT_EQ(received, 0);
        EXPECT_TRUE(chain.expired());
        EXPECT_EQ(StreamScheduler::Current().PendingCount(), 0u);
    }
}

}  // namespace
}  // namespace engine::rx
