/*
 * Checks the data side of animation without a runtime or scene: how curves sample between and
 * beyond their keys, how rotations blend, how a clip maps elapsed time to its own time, and how
 * validation reports bad data. The table-driven tests add the running case to the failure trace.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include "support/MathExpect.h"

namespace {

using engine::AnimatedProperty;
using engine::KeyInterpolation;
using engine::Vector3;

// The first key is at 0.5 rather than 0 and the spans last 1 s and 0.5 s, so a sampler that
// ignored the key times would miss the expected values.
engine::AnimationCurve Curve(KeyInterpolation interpolation) {
    engine::AnimationCurve curve;
    curve.Interpolation = interpolation;
    curve.Keys = {{0.5f, {0, 0, 0}}, {1.5f, {4, 0, 0}}, {2.0f, {4, 2, 0}}};
    return curve;
}

TEST(AnimationCurveTest, SamplesBetweenAndBeyondItsKeys) {
    struct Case {
        const char* name;
        KeyInterpolation interpolation;
        float time;
        Vector3 expected;
    };
    // Time 0.75 lies a quarter into the span from 0.5 to 1.5. Linear gives x = 4 * 0.25 = 1;
    // smooth gives 4 * 0.15625 = 0.625, as 3t² - 2t³ is 0.15625 at t = 0.25.
    const Case cases[] = {
        {"before the first key", KeyInterpolation::Linear, 0.0f, {0, 0, 0}},
        {"on a key", KeyInterpolation::Linear, 1.5f, {4, 0, 0}},
        {"a quarter of the way", KeyInterpolation::Linear, 0.75f, {1, 0, 0}},
        {"second span, halfway", KeyInterpolation::Linear, 1.75f, {4, 1, 0}},
        {"after the last key", KeyInterpolation::Linear, 9.0f, {4, 2, 0}},
        {"smooth, a quarter of the way", KeyInterpolation::Smooth, 0.75f, {4 * 0.15625f, 0, 0}},
        {"smooth, halfway", KeyInterpolation::Smooth, 1.0f, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ExpectNear(Curve(c.interpolation).Sample(c.time), c.expected);
    }
}

TEST(AnimationCurveTest, RotationsBlendAlongTheShortestArc) {
    engine::AnimationCurve curve;
    curve.Property = AnimatedProperty::LocalRotation;
    // 350 and 10 degrees are 20 apart through 0, so halfway must be the identity; averaging the
    // plain angles would give 180.
    curve.Keys = {{0, {0, 350, 0}}, {1, {0, 10, 0}}};
    const engine::Quaternion half = curve.SampleRotation(0.5f);
    EXPECT_GT(tests::Alignment(half, engine::Quaternion::Identity()), 0.9999f);
}

TEST(AnimationClipTest, LoopingClipsWrapAndOthersHoldTheirLastPose) {
    struct Case {
        bool loop;
        float time;
        float expected;
    };
    // The clip is 2 s long: looping, 2.5 wraps to 0.5 and exactly 2.0 to 0, while without looping
    // 2.5 is held at 2.
    const Case cases[] = {{true, 0.5f, 0.5f},
                          {true, 2.5f, 0.5f},
                          {true, 2.0f, 0.0f},
                          {false, 2.5f, 2.0f},
                          {false, 1.25f, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", time " << c.time);
        engine::AnimationClip clip;
        clip.Length = 2;
        clip.Loop = c.loop;
        EXPECT_FLOAT_EQ(clip.LocalTime(c.time), c.expected);
    }
}

TEST(AnimationClipTest, RefusesClipsThatCannotPlay) {
    struct Case {
        const char* name;
        float length;
        std::vector<engine::Keyframe> keys;
        const char* path;
    };
    // Each expected path names the exact field at fault; for times 0.5 then 0.2 that is the second
    // key, index 1, where the order breaks.
    const Case cases[] = {
        {"no length", 0, {{0, {}}}, "$.fields.Length"},
        {"a curve without keys", 1, {}, "$.fields.Curves[0].Keys"},
        {"key times that fall", 1, {{0.5f, {}}, {0.2f, {}}}, "$.fields.Curves[0].Keys[1].Time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AnimationClip clip;
        clip.Length = c.length;
        clip.Curves.push_back({});
        clip.Curves[0].Keys = c.keys;
        try {
            clip.Validate();
            ADD_FAILURE() << "accepted";
        } catch (const engine::AnimationDataError& error) {
            EXPECT_EQ(error.Path, c.path);
        }
    }
}

}  // namespace
