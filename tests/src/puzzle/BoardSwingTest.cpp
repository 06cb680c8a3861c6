// A board left on one screw of a shipped level swings like a hanging plate: its swing dies down
// within a few seconds, so it stops covering and uncovering the screws around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/BuildList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"
#include "engine/physics/RigidBody.h"

namespace {

TEST(BoardSwing, ABoardOnOneScrewSettlesWithinAFewSeconds) {
    engine::Runtime runtime;
    runtime.SetBuildList(
        engine::BuildList::Load(std::filesystem::path(SCREW_ASSETS_DIR) / "build.json").Sources());
    runtime.LoadScene(1);
    runtime.Step(1.0f / 60);
    engine::Scene& level = runtime.ActiveScene();
    // Level 1's left board hangs on its middle screw once the two outer ones are out.
    for (const char* screw : {"Screw 01", "Screw 03"}) {
        engine::InputService::Current().TapAtWorldPoint(level.FindObject(screw)->GetTransform().Position());
        for (int i = 0; i < 30; ++i)
            runtime.Step(1.0f / 60);
    }
    engine::SceneObject& board = *level.FindObject("Board 1");
    const auto body = board.GetComponent<engine::RigidBody>();
    ASSERT_FALSE(body->IsKinematic());
    float swing = 0, late = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        runtime.Step(1.0f / 60);
        const float turn = std::fabs(body->AngularVelocity().z);
        swing = std::max(swing, turn);
        if (i >= 60 * 4)
            late = std::max(late, turn);
    }
    EXPECT_GT(swing, 0.5f) << "the board swings at first (rad/s)";
    EXPECT_LT(late, 0.05f) << "four seconds later it hangs still (rad/s)";
}

}  // namespace
