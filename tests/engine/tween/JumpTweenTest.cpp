/*
 * Checks the hopping move in two layers: JumpPosition as a pure function of progress, then a whole
 * Jump tween driven by a TweenEngine through a getter and a setter.
 */
#include <gtest/gtest.h>

#include "engine/tween/JumpTween.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;
namespace tween = engine::tween;

struct JumpCase {
    const char* name;
    // The hops share the progress evenly. With 2 jumps, 0.75 is the middle of the second hop,
    // which adds its full 2 to the line's 1.5; 0.5 falls between the hops and adds nothing.
    int jumps;
    float progress;
    Vector3 expected;  // from (0, 0, 0) to (4, 2, -8) with power 2
};

class JumpPositionTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpPositionTest, FollowsTheLineAndHopsAboveIt) {
    const JumpCase& c = GetParam();
    const Vector3 p = tween::JumpPosition({0, 0, 0}, {4, 2, -8}, 2, c.jumps, c.progress);
    tests::ExpectNear(p, c.expected, 1e-5f);
}

// The hop is power x 4q(1-q): an out-quad rise to the peak and its mirror image back.
INSTANTIATE_TEST_SUITE_P(Cases, JumpPositionTest,
                         ::testing::Values(JumpCase{"Peak", 1, 0.5f, {2, 1 + 2, -4}},
                                           JumpCase{"Rising", 1, 0.25f, {1, 0.5f + 1.5f, -2}},
                                           JumpCase{"Falling", 1, 0.75f, {3, 1.5f + 1.5f, -6}},
                                           JumpCase{"BetweenTwoHops", 2, 0.5f, {2, 1, -4}},
                                           JumpCase{"SecondHopPeak", 2, 0.75f, {3, 1.5f + 2, -6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JumpTweenTest, EndsExactlyAtTheEnd) {
    engine::TweenEngine engine;
    // These decimals have no exact float form, so start plus difference could miss the end by a
    // rounding error; the checks below allow none.
    Vector3 position{0.1f, 0.2f, 0.3f};
    auto access = tween::Access([&] { return position; }, [&](Vector3 v) { position = v; });
    const Vector3 end{-1.3f, 0.7f, 2.9f};
    tween::Jump(engine, access, end, 2, 1, 0.3f);
    engine.Update(0.15f);
    // Higher than both the start and the end, so the hop is really under way.
    EXPECT_GT(position.y, 0.7f);
    engine.Update(0.15f);
    EXPECT_EQ(position.x, end.x);
    EXPECT_EQ(position.y, end.y);
    EXPECT_EQ(position.z, end.z);
}

}  // namespace
