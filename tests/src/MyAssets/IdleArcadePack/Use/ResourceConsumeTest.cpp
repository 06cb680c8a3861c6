/*
 * Checks when items leave a container's stack under four kinds of consumer: timed, timed while a
 * player is present, on fill, and by direct call. Make puts the consumer on the container's own
 * object, Fill adds the items, and UseFrames steps the runtime in 0.1 s frames and notes where the
 * stack got smaller. With a cool-down of 1 s, the expected frame numbers are counts of those
 * steps. Counted tallies the use events, so the event and the stack change can be checked apart.
 */
#include "MyAssets/IdleArcadePack/Scripts/Use/ResourceConsume.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"

namespace {

using kit_test::Fill;
using kit_test::SetField;

// A consumer that counts the raises of its _onUse.
template <class Base>
class Counted : public Base {
public:
    ENGINE_OBJECT_TYPE(Counted)
    int Uses = 0;

protected:
    void OnStart() override {
        Base::OnStart();
        // The explicit this-> is needed because _onUse belongs to a base that depends on the
        // template parameter, where plain name lookup does not reach.
        this->_onUse.AddListener([this] { ++Uses; });
    }
};

class ResourceConsumeTest : public ::testing::Test {
protected:
    template <class Consumer>
    Counted<Consumer>& Make(int slots, double coolDown = 1) {
        stack = &kit_test::MakeContainer("consumer", slots);
        auto& consumer = stack->Owner().AddComponent<Counted<Consumer>>();
        // For a consumer not derived from ResourceAutoConsume this branch is discarded at compile
        // time, and the coolDown argument has no effect.
        if constexpr (std::is_base_of_v<ResourceAutoConsume, Consumer>)
            SetField(consumer, "_coolDown", coolDown);
        return consumer;
    }
    // The frame steps (1-based, from `from`) in which the stack shrinks.
    std::vector<int> UseFrames(int frames, int from = 1) {
        std::vector<int> found;
        for (int frame = from; frame < from + frames; ++frame) {
            const int before = stack->Stack();
            runtime.Step(0.1f);
            if (stack->Stack() < before)
                found.push_back(frame);
        }
        return found;
    }

    engine::Runtime runtime;
    ResourceContainer* stack = nullptr;
};

TEST_F(ResourceConsumeTest, AnAutomaticConsumerUsesOnePerCoolDownWhileItHoldsItems) {
    auto& consumer = Make<ResourceAutoConsume>(3);
    Fill(*stack, {"a", "a", "a"});
    EXPECT_EQ(UseFrames(40), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(consumer.Uses, 3);
}

TEST_F(ResourceConsumeTest, AnEmptyConsumersCountFreezesAndResumes) {
    auto& consumer = Make<ResourceAutoConsume>(3);
    Fill(*stack, {"a"});
    runtime.StepFrames(6, 0.1f);  // 0.6 s counted
    stack->UseResource();
    runtime.StepFrames(20, 0.1f);
    Fill(*stack, {"a"});
    // 0.4 s more: the tenth step of 0.1 s takes the count just above 1.
    EXPECT_EQ(UseFrames(10), (std::vector<int>{4}));
    EXPECT_EQ(consumer.Uses, 1);
}

TEST_F(ResourceConsumeTest, AUseConsumerCountsOnlyWhileAPlayerIsInside) {
    Make<ResourceUseConsume>(3);
    auto& zone = stack->Owner().AddComponent<engine::BoxHitShape>();
    zone.SetSize({2, 2, 2});
    zone.SetTrigger(true);
    Fill(*stack, {"a", "a", "a"});
    auto& player = engine::CreateObject("player");
    player.GetTransform().SetPosition({20, 0, 0});
    player.AddComponent<engine::RigidBody>().SetKinematic(true);
    player.AddComponent<engine::BoxHitShape>();
    auto& other = engine::CreateObject("other");
    other.AddComponent<engine::RigidBody>().SetKinematic(true);
    other.AddComponent<engine::BoxHitShape>();
    EXPECT_TRUE(UseFrames(20).empty()) << "an untagged shape inside is no user";
    // The tag is set before the move, so the shape already carries it when it enters the zone.
    player.SetTag("Player");
    player.GetTransform().SetPosition({0, 0, 0});
    // The earlier 20 frames added nothing to the count: frames 21 to 30 are the ten steps of 0.1 s
    // that fill the cool-down.
    EXPECT_EQ(UseFrames(10, 21), (std::vector<int>{30}));
    runtime.StepFrames(5, 0.1f);
    player.GetTransform().SetPosition({20, 0, 0});
    EXPECT_TRUE(UseFrames(20).empty());
    player.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(UseFrames(6), (std::vector<int>{5})) << "the count resumes from 0.5 s";
}

TEST_F(ResourceConsumeTest, AFillConsumerUsesOneItemWhenTheContainerFills) {
    auto& consumer = Make<ResourceFillConsume>(3);
    // Runs the start step, which attaches the Uses counter, before the container fills.
    runtime.Step(0.1f);
    Fill(*stack, {"a", "a", "a"});
    runtime.Step(0.1f);
    EXPECT_EQ(stack->Stack(), 2);
    // The use answers the moment of filling, so further frames take nothing more.
    runtime.StepFrames(3, 0.1f);
    EXPECT_EQ(stack->Stack(), 2);
    EXPECT_EQ(consumer.Uses, 1);
}

TEST_F(ResourceConsumeTest, ConsumingAnEmptyContainerStillRaisesOnUse) {
    auto& consumer = Make<ResourceConsume>(3);
    runtime.Step(0.1f);
    consumer.Consume();
    EXPECT_EQ(consumer.Uses, 1);
    EXPECT_TRUE(stack->IsEmpty());
}

}  // namespace
