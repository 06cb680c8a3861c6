/*
 * Checks when 2D triggers report an entry, by moving a shape through a trigger zone by hand and by
 * letting a dynamic body fall through one. A logging component on the objects collects the names
 * passed to the trigger callback while the runtime steps, and the tests compare the whole log, so
 * a repeated or missing report fails.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape2D.h"
#include "engine/physics/RigidBody2D.h"

namespace {

// Put on either side of a contact, it records the name of the object on the other side, one entry
// per callback.
class EntryLog : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(EntryLog)
    std::vector<std::string> Entries;

protected:
    void OnTriggerEnter2D(engine::HitShape2D& other) override { Entries.push_back(other.Owner().Name()); }
};

TEST(PhysicsWorld2DTest, TriggerReportsEachEntryOfAShapeWithABody) {
    struct Case {
        const char* name;
        bool moverHasBody;
        size_t entriesPerPass;
    };
    // The zone has no body in either case, so the mover's body alone decides whether anything is
    // reported.
    const Case cases[] = {{"kinematic mover", true, 1}, {"mover without body", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        auto& key = engine::CreateObject("key");
        auto& zone = key.AddComponent<engine::BoxHitShape2D>();
        zone.IsTrigger = true;
        auto& keyLog = key.AddComponent<EntryLog>();

        auto& mover = engine::CreateObject("mover");
        mover.AddComponent<engine::CircleHitShape2D>().Radius = 0.25f;
        if (c.moverHasBody)
            mover.AddComponent<engine::RigidBody2D>().IsKinematic = true;
        auto& moverLog = mover.AddComponent<EntryLog>();

        // Sweep through the zone and back, 0.1 a frame.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= 60; ++i) {
                // Runs from -3 to 3 and then back. Both ends lie clear of the zone, so the mover
                // leaves it between passes and the second pass counts as a new entry.
                const float x = -3.0f + 0.1f * static_cast<float>(pass == 0 ? i : 60 - i);
                mover.GetTransform().SetPosition({x, 0, 0});
                runtime.Step(0.02f);
            }
        }
        // With a body this expects two entries, one per pass however many frames the overlap
        // lasts; without one the list is empty. The mover's own log must match, so both sides are
        // told.
        EXPECT_EQ(keyLog.Entries, std::vector<std::string>(2 * c.entriesPerPass, "mover"));
        EXPECT_EQ(moverLog.Entries, std::vector<std::string>(2 * c.entriesPerPass, "key"));
    }
}

TEST(PhysicsWorld2DTest, DynamicBodyFallsIntoAStaticTrigger) {
    engine::Runtime runtime;
    auto& zoneObject = engine::CreateObject("zone");
    zoneObject.GetTransform().SetPosition({0, -2, 0});
    auto& zone = zoneObject.AddComponent<engine::BoxHitShape2D>();
    zone.Size = {4, 1};
    zone.IsTrigger = true;
    auto& log = zoneObject.AddComponent<EntryLog>();
    auto& ball = engine::CreateObject("ball");
    ball.AddComponent<engine::CircleHitShape2D>();
    ball.AddComponent<engine::RigidBody2D>();
    // One second of falling covers about 4.9 units, enough to carry the ball from 0 right through
    // the zone between y -1.5 and -2.5.
    runtime.StepFrames(50, 0.02f);
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);  // sensors do not stop it
    EXPECT_EQ(log.Entries, std::vector<std::string>{"ball"});
}

}  // namespace
