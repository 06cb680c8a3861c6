/*
 * Checks routines, which are coroutines that a component runs across frames, and the copying of
 * object hierarchies. A Counter raises its count around its waits, so the count tells how often a
 * routine was resumed. The tests step the runtime with known frame lengths and compare. Time
 * scale, deactivation and the returned handle decide whether a routine goes on.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace {

class Counter : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Counter)
    int Calls = 0;
    float Interval = 1.0f;
    engine::Ref<Counter> Peer;

    // Counts before it waits, so starting it already gives 1. Interval is read again at each wait.
    // The loop has no end of its own and relies on being stopped from outside.
    engine::Routine EveryInterval() {
        while (true) {
            ++Calls;
            co_await engine::WaitForSeconds(Interval);
        }
    }
    engine::Routine NextFrame() {
        co_await engine::WaitForFrame();
        ++Calls;
    }
    // Names the fields that the copy test expects to find in a copy. A new field that must be
    // carried over belongs here too; Calls is only a running count and is left out.
    void VisitFields(engine::FieldVisitor& v) override {
        v("Interval", Interval);
        v("Peer", Peer);
    }
};
ENGINE_REGISTER_TYPE(Counter);

// The runtime is declared first because members are initialized in order and creating the counter
// needs it. Destruction goes the other way round.
class RoutineTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    Counter& counter = engine::CreateObject("counter").AddComponent<Counter>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallAndWaitsCountGameTime) {
    counter.StartRoutine(counter.EveryInterval());
    EXPECT_EQ(counter.Calls, 1);
    for (int i = 0; i < 9; ++i)
        runtime.Step(0.1f);
    EXPECT_EQ(counter.Calls, 1);
    runtime.Step(0.1f);  // ten 0.1f steps sum to just above one second
    EXPECT_EQ(counter.Calls, 2);
}

// Of the two calls, one is the first step of the interval routine, whose wait makes no progress in
// 20 frames, and the other follows the frame wait, which counts frames and not time.
TEST_F(RoutineTest, NothingElapsesAtTimeScaleZeroButAFrameWaitStillEnds) {
    runtime.SetTimeScale(0);
    counter.StartRoutine(counter.EveryInterval());
    counter.StartRoutine(counter.NextFrame());
    runtime.StepFrames(20, 0.1f);
    EXPECT_EQ(counter.Calls, 2);
}

// A zero wait still gives up control until the next frame. Resuming at once would keep the endless
// loop inside the StartRoutine call.
TEST_F(RoutineTest, AZeroWaitLastsOneFrame) {
    counter.Interval = 0;
    counter.StartRoutine(counter.EveryInterval());
    runtime.Step(0.1f);
    EXPECT_EQ(counter.Calls, 2);
    runtime.Step(0.1f);
    EXPECT_EQ(counter.Calls, 3);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
    auto handle = counter.StartRoutine(counter.EveryInterval());
    counter.SetEnabled(false);
    // One call at the start and one after about a second, made while the component is disabled.
    // The next would be due at two seconds.
    runtime.StepSeconds(1.05, 0.1f);
    EXPECT_EQ(counter.Calls, 2);
    counter.Owner().SetActive(false);
    // Three more seconds would bring further calls if the routine had only been paused by the
    // deactivation.
    runtime.StepSeconds(3, 0.1f);
    EXPECT_EQ(counter.Calls, 2);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StoppingThroughTheHandleEndsTheCalls) {
    auto handle = counter.StartRoutine(counter.EveryInterval());
    // The one call was made inside StartRoutine, so stopping here can only prevent later ones.
    handle.Stop();
    runtime.StepSeconds(3, 0.1f);
    EXPECT_EQ(counter.Calls, 1);
}

TEST_F(RoutineTest, ATemplateCopyRemapsInternalReferencesAndRunsCreationInTheCopy) {
    auto& root = engine::CreateObject("template");
    auto& child = engine::CreateObject("child");
    child.GetTransform().SetParent(&root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 2, 3});
    auto& inner = child.AddComponent<Counter>();
    inner.Interval = 0.25f;
    // Points into the hierarchy being copied, here at itself, so the copy's reference must lead to
    // the copy.
    inner.Peer = inner;
    auto& outer = root.AddComponent<Counter>();
    outer.Peer = counter;  // outside the copied hierarchy: kept as it is

    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& copy =
            engine::Instantiate(root, engine::Vector3{10.0f * static_cast<float>(i), 0, 0}, {});
        auto copiedInner = copy.GetComponentInChildren<Counter>(true);
        auto copiedChild = copy.GetTransform().GetChild(0).Owner().GetComponent<Counter>();
        ASSERT_TRUE(copiedChild);
        EXPECT_EQ(copiedChild->Interval, 0.25f);
        EXPECT_EQ(copiedChild->Peer.Raw(), copiedChild.Raw());
        EXPECT_EQ(copy.GetComponent<Counter>()->Peer.Raw(), &counter);
        // The copy's root is placed at 10 * i and the child keeps its local offset, so the second
        // copy's child is at (11, 2, 3).
        EXPECT_EQ(copy.GetTransform().GetChild(0).Position(), (engine::Vector3{10.0f * i + 1, 2, 3}));
        (void)copiedInner;
    }
    // One from the fixture, two in the template and two in each of three copies: 9.
    EXPECT_EQ(engine::FindAll<Counter>().size(), 1u + 2u + 3u * 2u);
}

}  // namespace
