#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceAutomadeFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"
#include "support/MathExpect.h"

namespace {

using kit_test::SetField;

class ResourceAutomadeFactoryTest : public ::testing::Test {
protected:
    ResourceAutomadeFactoryTest() {
        templateItem = &kit_test::MakeItem("crate", {0, -50, 0});
        templateItem->GetTransform().SetLocalScale({2, 2, 2});
        ResourceContainer& container = kit_test::MakeContainer("factory", 3, {4, 0, 0});
        factory = &container.Owner().AddComponent<ResourceAutomadeFactory>();
        factory->SetResource(engine::Ref<Resource>(templateItem));
        stack = &container;
    }

    // The frame steps (1-based, from the first) in which the stack grows, over `frames` frames.
    std::vector<int> ProductionFrames(int frames, int from = 1) {
        std::vector<int> found;
        for (int frame = from; frame < from + frames; ++frame) {
            const int before = stack->Stack();
            runtime.Step(0.1f);
            if (stack->Stack() > before)
                found.push_back(frame);
        }
        return found;
    }

    engine::Runtime runtime;
    Resource* templateItem = nullptr;
    ResourceAutomadeFactory* factory = nullptr;
    ResourceContainer* stack = nullptr;
};

TEST_F(ResourceAutomadeFactoryTest, ProducesOncePerRateUntilFullAndRefillsAFreedSlotAtOnce) {
    EXPECT_EQ(ProductionFrames(40), (std::vector<int>{11, 21, 31}));
    tests::ExpectNear(stack->Resources[1]->GetTransform().Position(), stack->GetContainerPositon(1));
    // The count ran on while full, so a freed slot is filled in the next frame step; the production
    // after that comes a full interval later.
    stack->UseResource();
    EXPECT_EQ(ProductionFrames(1, 41), (std::vector<int>{41}));
    stack->UseResource();
    EXPECT_EQ(ProductionFrames(12, 42), (std::vector<int>{51}));
}

TEST_F(ResourceAutomadeFactoryTest, ANewItemGrowsFromTheStartScale) {
    struct Case {
        double startScale;
        float afterOneFrame, atTheEnd;
    };
    for (const Case& c : {Case{0.5, 0.5f, 1.0f}, Case{1.0, 2.0f, 2.0f}}) {
        SCOPED_TRACE(c.startScale);
        SetField(*factory, "_startScale", c.startScale);
        runtime.StepFrames(1, 0.1f);  // the start step
        const engine::Ref<Resource> item = factory->Create();
        EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, c.afterOneFrame);
        runtime.StepFrames(3, 0.1f);
        EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, c.atTheEnd);
        stack->UseResource();
        runtime.StepFrames(3, 0.1f);
    }
}

TEST_F(ResourceAutomadeFactoryTest, StoppingFreezesTheCount) {
    runtime.StepFrames(5, 0.1f);
    SetField(*factory, "_isStop", true);
    EXPECT_TRUE(ProductionFrames(20).empty());
    SetField(*factory, "_isStop", false);
    EXPECT_EQ(ProductionFrames(7, 26), (std::vector<int>{31}));
}

TEST_F(ResourceAutomadeFactoryTest, AHitShapeEnteringRestartsTheCount) {
    auto& zone = factory->Owner().AddComponent<engine::BoxHitShape>();
    zone.SetTrigger(true);
    auto& visitor = engine::CreateObject("visitor");
    visitor.GetTransform().SetPosition({20, 0, 0});
    visitor.AddComponent<engine::RigidBody>().SetKinematic(true);
    visitor.AddComponent<engine::BoxHitShape>();
    runtime.StepFrames(9, 0.1f);
    // It enters in the physics steps of frame 10, a frame before the production: the count restarts
    // there and frame 10's own step counts the first 0.1 s of the new interval.
    visitor.GetTransform().SetPosition({4, 0, 0});
    EXPECT_EQ(ProductionFrames(12, 10), (std::vector<int>{20}));
}

TEST_F(ResourceAutomadeFactoryTest, ABatchStopsAtTheLastFreeSlot) {
    runtime.Step(0.1f);
    struct Case {
        int count;
        size_t created;
    };
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{2, 2}, Case{5, 1}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(factory->Create(c.count).size(), c.created);
    }
    EXPECT_EQ(stack->Stack(), 3);
    EXPECT_FALSE(factory->Create()) << "a full container makes nothing";
}

}  // namespace
