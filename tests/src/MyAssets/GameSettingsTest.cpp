/*
 * Checks that the game's global settings (60 frames a second, no vertical sync, single touch) are
 * applied by themselves once the first scene has loaded, and not again on later loads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MyAssets/GameSettings.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"

namespace {

TEST(GameSettingsTest, AppliedOnceAfterTheFirstSceneHasLoaded) {
    engine::Runtime runtime;
    runtime.SetBuildList({{"start-up", [](engine::Scene&) {}}, {"level", [](engine::Scene&) {}}});
    // The runtime's defaults must differ from the game's settings, or the checks after the load
    // would prove nothing.
    EXPECT_NE(runtime.TargetFrameRate(), 60);
    EXPECT_NE(runtime.VSyncCount(), 0);
    EXPECT_TRUE(runtime.MultiTouchEnabled());

    runtime.LoadScene(0);
    runtime.Step(0.016f);
    EXPECT_EQ(runtime.TargetFrameRate(), 60);
    EXPECT_EQ(runtime.VSyncCount(), 0);
    EXPECT_FALSE(runtime.MultiTouchEnabled());

    // A second finger is not reported while the first is down.
    std::vector<int> reported;
    auto& input = engine::InputService::Current();
    const engine::Connection handler =
        input.AddPointerHandler([&](const engine::PointerEvent& e) { reported.push_back(e.PointerId); });
    input.PressAt({100, 100}, 0);
    input.PressAt({200, 200}, 1);
    runtime.Step(0.016f);
    EXPECT_EQ(reported, std::vector<int>{0});

    // Nothing sets them again on later loads.
    runtime.SetTargetFrameRate(30);
    // The 30 set just above serves as a marker: a second application would put it back to 60.
    runtime.LoadScene(1);
    runtime.Step(0.016f);
    EXPECT_EQ(runtime.TargetFrameRate(), 30);
}

}  // namespace
