// The resource-kit sample scene played headless: the miner's animation gathers the rock, the
// carrier's trades pay the pad, and the workplace appears.
#include <gtest/gtest.h>

#include <algorithm>

#include "MyAssets/IdleArcadePack/Scripts/Animation/PurchaseAnimation.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

TEST(ResourceKitSampleTest, TheCarrierPaysThePadAndTheWorkplaceAppears) {
    engine::Runtime runtime;
    // Starts before the scene loads, so errors logged while loading fail the test too.
    engine::LogCapture log;
    runtime.LoadScene(engine::SceneFile::Load(SCREW_ASSETS_DIR "/scenes/resource-kit-sample.json"));
    runtime.Step(1.0f / 60);
    engine::Scene& scene = runtime.ActiveScene();
    engine::SceneObject& miner = *scene.FindObject("Miner");
    engine::SceneObject& pad = *scene.FindObject("Purchase Pad");
    engine::SceneObject& workplace = *scene.FindObject("Workplace");
    ResourceContainer& minerStack = *miner.GetComponent<ResourceContainer>();
    int mostOre = 0;
    // Paying the pad removes its PurchaseAnimation, which ends the loop early; otherwise it stops
    // after 1800 frames, 30 s of scene time.
    for (int frame = 0; frame < 30 * 60 && pad.GetComponent<PurchaseAnimation>(); ++frame) {
        runtime.Step(1.0f / 60);
        // Keeps the peak, because the stack may have been emptied again by the time the loop ends.
        mostOre = std::max(mostOre, minerStack.Stack());
        // Checked in each frame, since an overfull stack could be back within its limit by the
        // end.
        ASSERT_LE(minerStack.Stack(), minerStack.MaxCount());
    }
    EXPECT_EQ(mostOre, minerStack.MaxCount()) << "the dig animation filled the miner's stack";
    EXPECT_FALSE(pad.GetComponent<PurchaseAnimation>()) << "paid within 30 s";
    EXPECT_FALSE(pad.GetComponent<ResourceInput>());
    EXPECT_TRUE(workplace.ActiveSelf());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
