/*
 * Drives a carrier into a loose pick-up and checks whether the pick-up ends in the carrier's
 * stack. The touch arrives through one child of the carrier while the container sits on another,
 * so the search has to go by way of their common root. A container with room takes the item; a
 * full or absent one leaves it where it lay, still able to be touched.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePickUp.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "src/MyAssets/IdleArcadePack/KitScene.h"
#include "support/MathExpect.h"

namespace {

TEST(ResourcePickUpTest, JoinsTheFirstContainerUnderTheTouchersRootWhenItHasRoom) {
    enum class Toucher { CarrierWithRoom, FullCarrier, NoContainer };
    struct Case {
        const char* name;
        Toucher toucher;
        bool joins;
    };
    const Case cases[] = {{"a container with room", Toucher::CarrierWithRoom, true},
                          {"a full container", Toucher::FullCarrier, false},
                          {"no container", Toucher::NoContainer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runtime, so no carrier or pick-up from an earlier case can take
        // part.
        engine::Runtime runtime;
        auto& pickUpObject = engine::CreateObject("pick-up");
        pickUpObject.GetTransform().SetPosition({5, 0, 0});
        auto& shape = pickUpObject.AddComponent<engine::SphereHitShape>();
        shape.SetTrigger(true);
        auto& pickUp = pickUpObject.AddComponent<ResourcePickUp>();

        // The touching shape is on a child of the carrier's root; the container on another child.
        auto& root = engine::CreateObject("carrier");
        root.AddComponent<engine::RigidBody>().SetKinematic(true);
        auto& feet = engine::CreateObject("feet");
        feet.GetTransform().SetParent(&root.GetTransform());
        feet.AddComponent<engine::BoxHitShape>();
        // Stays null when there is no container; it is dereferenced only in the joining case,
        // which always sets it.
        ResourceContainer* back = nullptr;
        if (c.toucher != Toucher::NoContainer) {
            back = &kit_test::MakeContainer("back", 1);
            back->GetTransform().SetParent(&root.GetTransform());
            if (c.toucher == Toucher::FullCarrier)
                kit_test::Fill(*back, {"a"});
        }
        // Runs a frame with the two apart, so that the move below counts as an entry.
        runtime.Step(0.02f);
        root.GetTransform().SetPosition({5, 0, 0});
        // Gives the item 0.4 s to finish its way into the slot before its position is checked.
        runtime.StepFrames(20, 0.02f);
        // Joining turns the pick-up's shape off; a refused pick-up keeps it on.
        EXPECT_EQ(shape.Enabled(), !c.joins);
        if (c.joins) {
            ASSERT_EQ(back->Stack(), 1);
            EXPECT_EQ(back->Resources[0].TryGet(), &pickUp);
            tests::ExpectNear(pickUp.GetTransform().Position(), back->GetContainerPositon(0));
        } else {
            EXPECT_EQ(pickUp.GetTransform().Parent(), nullptr);
            tests::ExpectNear(pickUp.GetTransform().Position(), {5, 0, 0});
        }
    }
}

}  // namespace
