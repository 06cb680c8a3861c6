/*
 * Checks rotation tweens: first RotationChange, which turns start angles, target and mode into the
 * Euler change to travel, then whole Rotate tweens on a quaternion behind a getter and a setter.
 */
#include <gtest/gtest.h>

#include "engine/tween/RotateTween.h"
#include "support/MathExpect.h"

namespace {

using engine::Ease;
using engine::Quaternion;
using engine::RotateMode;
using engine::Vector3;
namespace tween = engine::tween;

using tests::Alignment;
using tests::SameRotation;

struct ChangeCase {
    const char* name;
    Vector3 start;
    Vector3 end;
    RotateMode mode;
    // When set, the end angles are an amount to turn by, not a target.
    bool relative;
    Vector3 change;
};

class RotationChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RotationChangeTest, TurnsTheAmountOfItsMode) {
    const ChangeCase& c = GetParam();
    const Vector3 change = tween::RotationChange(c.start, c.end, c.mode, c.relative);
    tests::ExpectNear(change, c.change, 1e-4f);
}

// Fast takes the shorter way for each component: 350 to 10 is +20, not -340, and 300 to -60 is no
// turn at all. FastBeyond360 keeps the plain difference, so 30 to -330 is a full -360. A relative
// turn is not shortened in either mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationChangeTest,
    ::testing::Values(
        ChangeCase{
            "FastTakesTheShortWayAcrossZero", {0, 0, 350}, {0, 0, 10}, RotateMode::Fast, false, {0, 0, 20}},
        ChangeCase{
            "FastWrapsEachComponent", {300, 50, 0}, {-60, 50, -30}, RotateMode::Fast, false, {0, 0, -30}},
        ChangeCase{"FastRelativeTurnsTheFullAmount",
                   {10, 20, 30},
                   {0, 0, 1080},
                   RotateMode::Fast,
                   true,
                   {0, 0, 1080}},
        ChangeCase{"BeyondTurnsTheWholeDifference",
                   {0, 0, 30},
                   {0, 0, -330},
                   RotateMode::FastBeyond360,
                   false,
                   {0, 0, -360}},
        ChangeCase{"BeyondRelative", {0, 0, 30}, {0, 720, 0}, RotateMode::FastBeyond360, true, {0, 720, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotateTweenTest, InterpolatesInEulerSpaceAndEndsAtTheEndAngles) {
    engine::TweenEngine engine;
    Quaternion rotation = Quaternion::Euler({0, 90, 0});
    auto access = tween::Access([&] { return rotation; }, [&](Quaternion q) { rotation = q; });
    tween::Rotate(engine, access, {0, 0, 1080}, 1.0f).SetRelative().SetEase(Ease::Linear);
    engine.Update(0.5f);  // 540 degrees about Z from the start angles
    EXPECT_TRUE(SameRotation(rotation, Quaternion::Euler({0, 90, 540}), 1e-4f));
    // 540 degrees is one and a half turns. Had the 1080 been shortened to its equivalent 0, the
    // rotation would still be at the start.
    EXPECT_LT(Alignment(rotation, Quaternion::Euler({0, 90, 0})), 0.01f);  // a half turn away from the start
    engine.Update(0.5f);
    // Three whole turns lead back to the starting orientation.
    EXPECT_TRUE(SameRotation(rotation, Quaternion::Euler({0, 90, 0}), 1e-4f));

    tween::Rotate(engine, access, {-60, 50, -30}, 0.3f);
    engine.Update(0.3f);
    // Compared without a tolerance: the last step must give the rotation of the requested angles
    // themselves.
    EXPECT_EQ(rotation, Quaternion::Euler({-60, 50, -30}));
}

}  // namespace
