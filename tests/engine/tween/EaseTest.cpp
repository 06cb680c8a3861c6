/*
 * Checks ApplyEase at hand-computed points inside each curve, and at both ends of every curve
 * listed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, GivesTheCurveValue) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(engine::ApplyEase(c.ease, c.t), c.expected, 1e-6f);
}

constexpr float s = 1.70158f;
// Out-quad is 1 - (1-t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. In-out-quad is 2t^2 up to the
// middle, 0.125 at 0.25, and its mirror image after it, 0.875 at 0.75.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::OutQuad, 0.25f, 0.4375f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.25f, (1 - std::cos(3.14159265f / 4)) / 2},
                      // out-back overshoots: 1 + (s+1)(t-1)^3 + s(t-1)^2 at t = 0.5
                      EaseCase{Ease::OutBack, 0.5f, 1 + (s + 1) * -0.125f + s * 0.25f}));

TEST(EaseEndsTest, EveryCurveStartsAtZeroAndEndsAtExactlyOne) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine, Ease::OutBack}) {
        // Out-back at 0 is 1 - (s+1) + s, which may round to a value just off zero; the end has to
        // be exact.
        EXPECT_NEAR(engine::ApplyEase(ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(ease);
        EXPECT_EQ(engine::ApplyEase(ease, 1.0f), 1.0f) << static_cast<int>(ease);
    }
}

}  // namespace
