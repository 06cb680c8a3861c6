/*
 * Checks the shake: how DrawShakeOffsets turns random draws into offsets, how ShakeOffset moves
 * along them with progress, and when a running tween draws. A scripted source replaces the random
 * one, so each test fixes the numbers drawn and can also check which ranges were requested and how
 * many.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/tween/ShakeTween.h"
#include "support/MathExpect.h"

namespace {

using engine::ShakeRandomness;
using engine::Vector3;
namespace tween = engine::tween;
using tests::ExpectNear;

// A scripted random source: returns the queued draws and records the ranges asked for.
std::vector<float> g_draws;
// Its length doubles as the position in the queue of draws.
std::vector<std::pair<float, float>> g_ranges;
// A plain function, since the shake code is handed its address; that is why the script lives in
// globals. The queued value is returned as it is, even outside the range.
float Scripted(float min, float max) {
    g_ranges.emplace_back(min, max);
    // A draw beyond the queue throws, so an unexpected request fails the test.
    const float value = g_draws.at(g_ranges.size() - 1);
    return value;
}

class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so leftovers would shift the next test's draws.
        g_draws.clear();
        g_ranges.clear();
    }
};

TEST_F(ShakeTest, FullRandomnessDrawsADirectionAndATurnForEveryOffset) {
    g_draws = {90, 0, 0, 0};  // a(0) = 90, b(0) = 0, a(1) = 90 + 180 + 0, b(1) = 0
    tween::ShakeSettings settings{2, 10, 45, false, ShakeRandomness::Full};
    const auto offsets = tween::DrawShakeOffsets(settings, 3, &Scripted);
    // Three segments need two offsets, because the last segment leads back to the start.
    ASSERT_EQ(offsets.size(), 2u);
    ExpectNear(offsets[0], {0, 2, 0});
    ExpectNear(offsets[1], {0, -2, 0});
    EXPECT_EQ(g_ranges, (std::vector<std::pair<float, float>>{{0, 360}, {-45, 45}, {-45, 45}, {-45, 45}}));
}

TEST_F(ShakeTest, TheTurnIsAboutTheYAxisAndKeepsTheLength) {
    g_draws = {0, 90};
    tween::ShakeSettings settings{2, 10, 90, false, ShakeRandomness::Full};
    const auto offsets = tween::DrawShakeOffsets(settings, 2, &Scripted);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_NEAR(offsets[0].x, 0, 1e-5f);
    EXPECT_NEAR(offsets[0].y, 0, 1e-5f);
    // The draws give direction 0, along X, and a 90 degree turn about Y, which leaves the whole
    // length of 2 on Z. The sign is left open.
    EXPECT_NEAR(std::fabs(offsets[0].z), 2, 1e-5f);
}

TEST_F(ShakeTest, HarmonicAlternatesAlongTheFirstLineAndFadeOutShrinksTheOffsets) {
    g_draws = {0, 0};
    tween::ShakeSettings settings{3, 10, 90, true, ShakeRandomness::Harmonic};
    const auto offsets = tween::DrawShakeOffsets(settings, 4, &Scripted);
    ASSERT_EQ(offsets.size(), 3u);
    // Fading out over three offsets takes a third of the strength off each time: 3, 2, 1, with the
    // sign alternating.
    ExpectNear(offsets[0], {3, 0, 0});
    ExpectNear(offsets[1], {-2, 0, 0});
    ExpectNear(offsets[2], {1, 0, 0});
    // Two draws for three offsets: the line is chosen once and then reused.
    EXPECT_EQ(g_ranges.size(), 2u);
}

TEST_F(ShakeTest, MovesLinearlyBetweenOffsetsInEqualSegmentsAndEndsAtTheStart) {
    const std::vector<Vector3> offsets{{1, 0, 0}, {0, 1, 0}};
    ExpectNear(tween::ShakeOffset(offsets, 1.0f / 6), {0.5f, 0, 0});
    ExpectNear(tween::ShakeOffset(offsets, 1.0f / 3), {1, 0, 0});
    // Two offsets make three equal segments, so 0.5 is the middle of the second one, halfway
    // between the two points.
    ExpectNear(tween::ShakeOffset(offsets, 0.5f), {0.5f, 0.5f, 0});
    ExpectNear(tween::ShakeOffset(offsets, 5.0f / 6), {0, 0.5f, 0});
    ExpectNear(tween::ShakeOffset(offsets, 1.0f), {0, 0, 0});
}

TEST_F(ShakeTest, ProgressOutsideTheTimeLineIsHeldAtItsEnds) {
    // NaN comes from a NaN duration; turned into an index as it is, it would be the lowest int on
    // x86-64 (a read far outside the offsets) and 0 on arm64 (a NaN offset).
    const std::vector<Vector3> offsets{{1, 0, 0}, {0, 1, 0}};
    // Both ends of the time line are the start itself, so each of these gives a zero offset.
    ExpectNear(tween::ShakeOffset(offsets, -0.5f), {0, 0, 0});
    ExpectNear(tween::ShakeOffset(offsets, 2.0f), {0, 0, 0});
    ExpectNear(tween::ShakeOffset(offsets, std::nanf("")), {0, 0, 0});
}

TEST_F(ShakeTest, ATweenDrawsWhenItStartsAndEndsExactlyAtItsStart) {
    engine::TweenEngine engine;
    Vector3 position{5, 6, 7};
    auto access = tween::Access([&] { return position; }, [&](Vector3 v) { position = v; });
    tween::Shake(engine, access, 0.1f, {0.025f, 10, 90, false, ShakeRandomness::Full}, &Scripted)
        .SetEase(engine::Ease::Linear);
    // Queued only after this check: a draw at creation would already have failed on the empty
    // queue.
    EXPECT_TRUE(g_ranges.empty());
    g_draws = {0, 0};
    // 10 x 0.1 is raised to two segments, so half the time is the end of the first, at the full
    // offset of 0.025 along X.
    engine.Update(0.05f);
    EXPECT_EQ(g_ranges.size(), 2u);
    ExpectNear(position, {5.025f, 6, 7});
    engine.Update(0.05f);
    EXPECT_EQ(position.x, 5);
    EXPECT_EQ(position.y, 6);
    EXPECT_EQ(position.z, 7);
}

}  // namespace
