/*
 * Checks the punch, a swing away from the start value that dies out and returns to it. The tests
 * go from the number of segments, through the offset at a given progress, to a whole tween run by
 * a TweenEngine.
 */
#include <gtest/gtest.h>

#include "engine/tween/PunchTween.h"

namespace {

using engine::Ease;
using engine::Vector3;
namespace tween = engine::tween;

struct SegmentCase {
    float vibrato;
    float duration;
    int segments;
};

class VibrationSegmentsTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(VibrationSegmentsTest, AreVibratoTimesDurationAndAtLeastTwo) {
    EXPECT_EQ(tween::VibrationSegments(GetParam().vibrato, GetParam().duration), GetParam().segments);
}

// Products below two are raised to it, so 10 x 0.15 = 1.5 and even 0 x 1 give 2 segments, a hit
// and a return; 10 x 0.3 gives 3.
INSTANTIATE_TEST_SUITE_P(Cases, VibrationSegmentsTest,
                         ::testing::Values(SegmentCase{10, 0.2f, 2}, SegmentCase{2, 0.2f, 2},
                                           SegmentCase{1, 0.2f, 2}, SegmentCase{10, 0.15f, 2},
                                           SegmentCase{10, 0.1f, 2}, SegmentCase{10, 0.3f, 3},
                                           SegmentCase{10, 0.5f, 5}, SegmentCase{0, 1.0f, 2}));

struct OffsetCase {
    const char* name;
    int segments;
    // Scales the swing past the start. With 3 segments the second ends at 1/6 + 2/6 = 0.5, the far
    // point of that swing: elasticity 0.5 gives -0.25 there and 0 gives 0.
    float elasticity;
    float progress;
    float expectedY;  // punch (0, 1, 0)
};

class PunchOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(PunchOffsetTest, AlternatesAboutTheStartAndFallsOff) {
    const OffsetCase& c = GetParam();
    const Vector3 offset = tween::PunchOffset({0, 1, 0}, c.segments, c.elasticity, c.progress);
    EXPECT_NEAR(offset.y, c.expectedY, 1e-5f);
    // A punch along Y must not leak into X.
    EXPECT_EQ(offset.x, 0);
}

// Segment i lasts (i+1)/(n(n+1)/2): with 2 segments the hit takes a third, the return two thirds;
// each segment is out-quad.
INSTANTIATE_TEST_SUITE_P(Cases, PunchOffsetTest,
                         ::testing::Values(OffsetCase{"HitPeaksAfterAThird", 2, 1, 1.0f / 3, 1},
                                           OffsetCase{"HitIsOutQuad", 2, 1, 1.0f / 6, 0.75f},
                                           OffsetCase{"ReturnIsOutQuad", 2, 1, 1.0f / 3 + 1.0f / 3, 0.25f},
                                           OffsetCase{"ThreeSegmentsSwingBackByElasticity", 3, 0.5f, 0.5f,
                                                      -0.25f},
                                           OffsetCase{"ZeroElasticityDoesNotSwingBack", 3, 0, 0.5f, 0},
                                           OffsetCase{"EndsAtTheStart", 5, 1, 1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PunchTweenTest, EndsExactlyAtTheStartValueReadWhenItStarts) {
    engine::TweenEngine engine;
    Vector3 position{0.1f, 0.2f, 0.3f};
    auto access = tween::Access([&] { return position; }, [&](Vector3 v) { position = v; });
    tween::Punch(engine, access, {0, -0.25f, 0}, 0.2f, 10, 1).SetEase(Ease::Linear);
    // Moved after the tween is created but before its first update: the punch must swing about
    // this value, not the one at creation.
    position = {1.1f, 1.2f, 1.3f};
    // 10 x 0.2 gives 2 segments, and the hit takes the first third, so with linear easing this is
    // its peak.
    engine.Update(0.2f / 3);
    EXPECT_NEAR(position.y, 1.2f - 0.25f, 1e-5f);
    // Steps past the end; the surplus time must not carry the value beyond the start.
    engine.Update(0.2f);
    EXPECT_EQ(position.x, 1.1f);
    EXPECT_EQ(position.y, 1.2f);
    EXPECT_EQ(position.z, 1.3f);
}

}  // namespace
