/*
 * Exercises the Extensions helpers against the engine: delayed and repeated calls, cloning, rect
 * offsets, world coordinates, masks, angles, random picks and list ends. Timed calls are counted
 * while frames are stepped by hand with a fixed delta, so the frame on which each call lands is
 * exact. The fixture supplies a runtime and a host object, while the value tests need no scene.
 * The random helpers share one global generator, so those tests seed it, let the helper draw, then
 * replay the same seed to see what was drawn; the order of seeding and drawing matters there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MyAssets/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIObjects.h"

namespace {

// An empty component: the timed helpers need some component to run their routines on, and Clone
// needs one to copy.
class Host : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Host)
};
ENGINE_REGISTER_TYPE(Host);

class ExtensionsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Members are initialised in declaration order, so runtime must stay above this line: the
    // initialiser creates an object in it.
    Host& host = engine::CreateObject("host").AddComponent<Host>();
};

TEST(ExtensionsTimedTest, TimedExecutionRunsOnTheFrameLoop) {
    struct Case {
        const char* Name;
        std::function<void(Host&, std::function<void()>)> Start;
        std::function<void(Host&)> Meanwhile;  // after the call, before the frames
        float Delta;
        int CallsAfterTheCall;
        std::vector<int> CallsAfterEachFrame;
    };
    // Builds a Start function for a given delay. The delay is captured by value because the
    // returned lambda outlives this call.
    const auto delay = [](float s) {
        return [s](Host& h, std::function<void()> a) { Extensions::ExecWithDelay(h, s, std::move(a)); };
    };
    const auto nothing = [](Host&) {};
    // With frames of 0.25 s, a delay of 0.5 has 0.25 s behind it after frame one and fires on
    // frame two, hence 0, 1, 1, 1. An interval of 1 calls at once, then on frames four and eight;
    // an interval of 0 calls at once and then on every frame. Deactivating the object ends a
    // pending delay, but disabling only the component does not.
    const Case cases[] = {
        {"delay 0.5", delay(0.5f), nothing, 0.25f, 0, {0, 1, 1, 1}},
        {"delay 0 waits one frame", delay(0), nothing, 0.25f, 0, {1, 1}},
        {"next frame",
         [](Host& h, auto a) { Extensions::ExecNextFrame(h, std::move(a)); },
         nothing,
         0.25f,
         0,
         {1, 1}},
        {"delay with time standing still",
         delay(0.5f),
         [](Host&) { engine::Runtime::Current().SetTimeScale(0); },
         0.25f,
         0,
         {0, 0, 0}},
        {"delay, object deactivated",
         delay(0.5f),
         [](Host& h) { h.Owner().SetActive(false); },
         0.25f,
         0,
         {0, 0, 0}},
        {"delay, component disabled", delay(0.5f), [](Host& h) { h.SetEnabled(false); }, 0.25f, 0, {0, 1}},
        {"interval 1",
         [](Host& h, auto a) { Extensions::ExecWithInterval(h, 1, std::move(a)); },
         nothing,
         0.25f,
         1,
         {1, 1, 1, 2, 2, 2, 2, 3}},
        {"interval 0 calls once a frame",
         [](Host& h, auto a) { Extensions::ExecWithInterval(h, 0, std::move(a)); },
         nothing,
         0.25f,
         1,
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        // A new runtime for each case keeps a time scale of 0 or an earlier host from leaking into
        // the next one.
        engine::Runtime runtime;
        auto& h = engine::CreateObject("host").AddComponent<Host>();
        int calls = 0;
        c.Start(h, [&] { ++calls; });
        // Separates the intervals, which call the action inside the starting call, from the
        // delays, which leave it to a later frame.
        EXPECT_EQ(calls, c.CallsAfterTheCall) << c.Name;
        // Runs after the start, so the change meets a routine that is already waiting.
        c.Meanwhile(h);
        std::vector<int> seen;
        for (size_t i = 0; i < c.CallsAfterEachFrame.size(); ++i) {
            runtime.Step(c.Delta);
            // Records the running total, not the calls of this frame, so a second firing of a
            // one-shot delay would show as a 2.
            seen.push_back(calls);
        }
        EXPECT_EQ(seen, c.CallsAfterEachFrame) << c.Name;
    }
}

// The first call comes at once and the next two at 0.5 s and 1 s, so four frames of 0.25 s give 3.
// Without the stop, four more frames would bring the count to 5.
TEST_F(ExtensionsTest, AnIntervalStopsThroughItsHandleAndMayHaveNoAction) {
    int calls = 0;
    engine::RoutineHandle handle = Extensions::ExecWithInterval(host, 0.5f, [&] { ++calls; });
    engine::RoutineHandle idle = Extensions::ExecWithInterval(host, 0.5f, nullptr);
    runtime.StepFrames(4, 0.25f);
    EXPECT_EQ(calls, 3);
    handle.Stop();
    runtime.StepFrames(4, 0.25f);
    EXPECT_EQ(calls, 3);
    // A null action is accepted by an interval: after eight frames, and several due calls, the
    // routine is still alive.
    EXPECT_TRUE(idle.IsRunning());
}

// A null action is not rejected by the call itself. The fault comes when the routine reaches it in
// the next frame, where it is logged with the host's name and does not escape Step. An empty host
// reference is different: there is nothing to run on, so the call throws at once.
TEST_F(ExtensionsTest, AMissingActionFaultsOnlyItsRoutine) {
    engine::LogCapture log;
    Extensions::ExecWithDelay(host, 0, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    runtime.Step(0.1f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("host"), std::string::npos);
    EXPECT_THROW(Extensions::ExecNextFrame(engine::Ref<Host>(), [] {}), engine::MissingReferenceError);
}

TEST_F(ExtensionsTest, CloneSitsBesideTheOriginal) {
    auto& parent = engine::CreateObject("P");
    // The parent is moved and scaled so that local and world values differ: local (1, 2, 3) lies
    // at world (8, 6, 9). A clone that mixed up the two would fail the checks below.
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetLocalScale({3, 3, 3});
    auto& original = engine::CreateObject("item");
    original.AddComponent<Host>();
    original.GetTransform().SetParent(&parent.GetTransform(), false);
    original.GetTransform().SetLocalPosition({1, 2, 3});
    original.GetTransform().SetLocalScale({2, 2, 2});
    engine::SceneObject& copy = Extensions::Clone(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copy.GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_TRUE(copy.GetComponent<Host>());
    // The original is child 0 and the copy is appended after it as child 1. That leaves 2 as the
    // first index past the end, and negative indexes are refused too.
    EXPECT_EQ(&Extensions::GetChild(parent, 1), &copy);
    EXPECT_THROW(Extensions::GetChild(parent, 2), std::out_of_range);
    EXPECT_THROW(Extensions::GetChild(parent, -1), std::out_of_range);
}

// Left and bottom are stored as they are in OffsetMin, right and top negated in OffsetMax, so a
// positive argument moves an edge inward. SetOffsets takes left, top, bottom, right: 10, 20, 30,
// 40 gives a minimum of (10, 30) and a maximum of (-40, -20).
TEST_F(ExtensionsTest, EdgeOffsetsArePositiveInward) {
    struct Case {
        const char* Name;
        std::function<void(engine::RectTransform&)> Set;
        engine::Vector2 OffsetMin, OffsetMax;
    };
    // Starts as offsets (1, 2) and (3, 4).
    const Case cases[] = {
        {"left", [](auto& rt) { Extensions::SetLeft(rt, 10); }, {10, 2}, {3, 4}},
        {"right", [](auto& rt) { Extensions::SetRight(rt, 10); }, {1, 2}, {-10, 4}},
        {"top", [](auto& rt) { Extensions::SetTop(rt, 10); }, {1, 2}, {3, -10}},
        {"bottom", [](auto& rt) { Extensions::SetBottom(rt, 10); }, {1, 10}, {3, 4}},
        {"all", [](auto& rt) { Extensions::SetOffsets(rt, 10, 20, 30, 40); }, {10, 30}, {-40, -20}},
    };
    auto& parent = engine::CreateUIObject("canvas");
    engine::EnsureRectTransform(parent).SetSizeDelta({400, 300});
    for (const Case& c : cases) {
        // Each case gets its own rect with the same starting offsets, so a setter that disturbed
        // one of the other edges would be caught.
        auto& rt = engine::EnsureRectTransform(engine::CreateUIObject(c.Name, &parent.GetTransform()));
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        rt.SetOffsetMin({1, 2});
        rt.SetOffsetMax({3, 4});
        c.Set(rt);
        EXPECT_NEAR(rt.OffsetMin().x, c.OffsetMin.x, 1e-4f) << c.Name;
        EXPECT_NEAR(rt.OffsetMin().y, c.OffsetMin.y, 1e-4f) << c.Name;
        EXPECT_NEAR(rt.OffsetMax().x, c.OffsetMax.x, 1e-4f) << c.Name;
        EXPECT_NEAR(rt.OffsetMax().y, c.OffsetMax.y, 1e-4f) << c.Name;
    }
}

// The parent's offset and scale make a world write differ from a local one. For world x = 7 the
// child needs local x = (7 - 10) / 2 = -1.5; writing 7 as the local value would put it at world x
// = 24.
TEST_F(ExtensionsTest, PositionSettersWriteOneWorldCoordinate) {
    auto& parent = engine::CreateObject("parent");
    parent.GetTransform().SetPosition({10, 20, 30});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = engine::CreateObject("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.GetTransform().SetPosition({1, 2, 3});
    Extensions::SetX(child.GetTransform(), 7);
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{7, 2, 3}));
    Extensions::SetY(child.GetTransform(), 8);
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{7, 8, 3}));
    Extensions::SetZ(child.GetTransform(), 9);
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{7, 8, 9}));
}

TEST(ExtensionsValueTest, MasksAnglesAndFlattening) {
    // The mask 10 is binary 1010, so bits 1 and 3 are set. Layer numbers wrap to their low five
    // bits: 33 acts as 1, 32 as 0 and -1 as 31.
    const std::pair<int, bool> layers[] = {{0, false}, {1, true},   {2, false}, {3, true},
                                           {33, true}, {32, false}, {-1, false}};
    for (auto [layer, expected] : layers)
        EXPECT_EQ(Extensions::Contains(10u, layer), expected) << layer;
    EXPECT_TRUE(Extensions::Contains(0x80000000u, -1));

    struct Angle {
        engine::Vector2 From, To;
        float Degrees;
    };
    // Angles are in degrees, counter-clockwise from the positive x axis, and belong to the
    // direction To - From: (1, 1) to (0, 1) points along (-1, 0), which is 180. Equal points have
    // no direction and give 0.
    const Angle angles[] = {{{0, 0}, {0, 1}, 90}, {{1, 1}, {0, 1}, 180}, {{0, 0}, {0, -1}, -90},
                            {{0, 0}, {1, 1}, 45}, {{0, 0}, {0, 0}, 0},   {{2, 2}, {2, 2}, 0}};
    for (const Angle& a : angles) {
        EXPECT_FLOAT_EQ(Extensions::GetAngle(a.From, a.To), a.Degrees);
        // The one-argument overload measures from the origin, so it can be compared only where
        // From is the origin.
        if (a.From == engine::Vector2{0, 0}) {
            EXPECT_FLOAT_EQ(Extensions::GetAngle(a.To), a.Degrees);
        }
    }

    const engine::Vector3 p{1, 2, 3};
    // The top-down view drops the height y and puts z in its place.
    EXPECT_EQ(Extensions::ConvertTopDown(p), (engine::Vector2{1, 3}));
    EXPECT_EQ(Extensions::EraseX(p), (engine::Vector3{0, 2, 3}));
    EXPECT_EQ(Extensions::EraseY(p), (engine::Vector3{1, 0, 3}));
    EXPECT_EQ(Extensions::EraseZ(p), (engine::Vector3{1, 2, 0}));

    int32_t count = 7;
    // The helper returns the new value and also writes it through its argument, so both are
    // checked.
    EXPECT_EQ(Extensions::ToZero(count), 0);
    EXPECT_EQ(count, 0);
}

/// How many draws of the shared generator happened since it was seeded with `seed`.
int DrawsSinceSeed(uint32_t seed) {
    // This draw must come before the reseed, since it marks where the generator stands. After k
    // earlier draws it is value k + 1 of the sequence, which the replay below meets when draws is
    // k. The wide range makes an accidental earlier match unlikely. The generator is left
    // reseeded, and -1 means no match within 100 draws.
    const int next = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(seed);
    for (int draws = 0; draws < 100; ++draws) {
        if (engine::Random::Range(0, 1 << 30) == next)
            return draws;
    }
    return -1;
}

TEST(ExtensionsValueTest, RandomOperationsDrawFromTheSharedGenerator) {
    const int sizes[] = {0, 1, 2, 5, 9};
    for (int n : sizes) {
        std::vector<int> list(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            list[static_cast<size_t>(i)] = i;
        engine::Random::Seed(77);
        Extensions::Shuffle(list);
        // A shuffle costs one draw for each element but one: 4 for five elements, none for a
        // single one. The max keeps the empty list at 0 instead of -1.
        EXPECT_EQ(DrawsSinceSeed(77), std::max(n - 1, 0)) << n;
        // Sorting a copy must give 0 to n - 1 again, which shows that no element was lost or
        // doubled.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(sorted[static_cast<size_t>(i)], i) << n;
    }
    // Two elements: the one draw j swaps them when it is 0.
    for (uint32_t seed = 0; seed < 8; ++seed) {
        engine::Random::Seed(seed);
        // Looks ahead at the draw the shuffle will make; the second seeding below rewinds the
        // generator so that the shuffle gets the same j.
        const int j = engine::Random::Range(0, 2);
        std::array<std::string, 2> pair{"a", "b"};
        engine::Random::Seed(seed);
        Extensions::Shuffle(pair);
        EXPECT_EQ(pair[0], j == 0 ? "b" : "a") << seed;
    }
    // The same seed gives the same order.
    std::vector<int> first{1, 2, 3, 4, 5, 6}, second = first;
    engine::Random::Seed(5);
    Extensions::Shuffle(first);
    engine::Random::Seed(5);
    Extensions::Shuffle(second);
    EXPECT_EQ(first, second);

    engine::Random::Seed(3);
    for (int bound : {0, -4})
        EXPECT_EQ(Extensions::GetRandom(bound), 0);
    // Bounds of zero or less return 0 without using up a draw, so they do not shift later random
    // results.
    EXPECT_EQ(DrawsSinceSeed(3), 0);
    for (int i = 0; i < 50; ++i) {
        const int r = Extensions::GetRandom(3);
        EXPECT_TRUE(r >= 0 && r < 3);
    }
}

TEST(ExtensionsValueTest, ListQueries) {
    std::vector<std::string> list;
    EXPECT_TRUE(Extensions::IsEmpty(list));
    // These lookups throw on an empty list, so callers have to test IsEmpty first.
    EXPECT_THROW(Extensions::GetFirst(list), std::out_of_range);
    EXPECT_THROW(Extensions::GetLast(list), std::out_of_range);
    EXPECT_THROW(Extensions::GetRandomOne(list), std::out_of_range);
    list = {"a", "b", "c"};
    EXPECT_FALSE(Extensions::IsEmpty(list));
    EXPECT_EQ(Extensions::GetFirst(list), "a");
    EXPECT_EQ(Extensions::GetLast(list), "c");
    engine::Random::Seed(9);
    // Predicts the index by making the same draw from the same seed: one Range over the list's
    // size.
    const int r = engine::Random::Range(0, 3);
    engine::Random::Seed(9);
    EXPECT_EQ(Extensions::GetRandomOne(list), list[static_cast<size_t>(r)]);
}

}  // namespace
