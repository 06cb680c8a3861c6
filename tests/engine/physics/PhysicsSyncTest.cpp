// What the physics world re-places before a query or a step: shapes and bodies whose transforms
// (or a parent's) moved since they were last placed, and shapes whose settings changed. It is told
// of moves by the transforms it watches, so these cases are the ones where a missed tell would
// leave a shape where it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector3;

// Seconds per step, used for all the runs of this file.
constexpr float Step = 0.02f;

// Probes with a tiny box and answers for whatever shape is there, without telling which. A case
// must therefore keep its other shapes away from the points it probes.
bool ShapeAt(Vector3 point) {
    return !engine::Physics::OverlapBox(point, {0.05f, 0.05f, 0.05f}).empty();
}

// What moves the shape in the physics world: nothing, so that it is static, a kinematic body on
// its parent, or one on its own object. Each takes a different way to being placed again.
enum class Carrier { None, BodyOnParent, BodyOnShape };

// A sphere on "shape" under "holder" at the origin; "other" stands at x = 10.
struct HeldShape {
    // Steps the current runtime at its end, so a runtime must be alive before this is constructed.
    explicit HeldShape(Carrier carrier) {
        holder = &engine::CreateObject("holder").GetTransform();
        other = &engine::CreateObject("other").GetTransform();
        other->SetPosition({10, 0, 0});
        engine::SceneObject& object = engine::CreateObject("shape");
        shape = &object.GetTransform();
        shape->SetParent(holder);
        sphere = &object.AddComponent<engine::SphereHitShape>();
        sphere->SetRadius(0.25f);
        if (carrier == Carrier::BodyOnParent)
            holder->Owner().AddComponent<engine::RigidBody>().SetKinematic(true);
        if (carrier == Carrier::BodyOnShape)
            object.AddComponent<engine::RigidBody>().SetKinematic(true);
        engine::Runtime::Current().Step(Step);  // everything placed, every transform read
    }

    engine::Transform* holder = nullptr;
    engine::Transform* other = nullptr;
    engine::Transform* shape = nullptr;
    engine::SphereHitShape* sphere = nullptr;
};

// Runs each change with each kind of carrier. The probe follows directly after the change, with no
// step between, so the query itself has to bring the shape up to date.
TEST(PhysicsSyncTest, AQueryRightAfterAChangeSeesTheShapeWhereItNowIs) {
    struct Case {
        const char* name;
        std::function<void(HeldShape&)> change;
        Vector3 expected;
    };
    const Case cases[] = {
        {"its parent moves",
         [](HeldShape& t) {
             t.holder->SetPosition({0, 5, 0});
         },
         {0, 5, 0}},
        {"its own transform moves",
         [](HeldShape& t) {
             t.shape->SetLocalPosition({0, 5, 0});
         },
         {0, 5, 0}},
        {"its parent turns",
         [](HeldShape& t) {
             // The shape is put off the parent's origin first, as turning the parent would
             // otherwise not move it. The offset (2, 0, 0) turned 90 degrees about Z is (0, 2, 0).
             t.shape->SetLocalPosition({2, 0, 0});
             t.holder->SetEulerAngles({0, 0, 90});
         },
         {0, 2, 0}},
        {"re-parented, keeping its local place",
         [](HeldShape& t) { t.shape->SetParent(t.other, false); },
         {10, 0, 0}},
        {"re-parented, then the new parent moves",
         [](HeldShape& t) {
             // Keeping its world place gives the shape a local offset of -10 in x under the new
             // parent, so raising that parent by 5 takes it to (0, 5, 0). It must now be the new
             // parent's moves that count.
             t.shape->SetParent(t.other, true);
             t.other->SetPosition({10, 5, 0});
         },
         {0, 5, 0}},
        {"moved, read by someone else, moved again",
         [](HeldShape& t) {
             // The read between the two moves lets the transform bring its matrix up to date. The
             // parent's move must still be reported afterwards; the local 2 and the parent's 3 add
             // up to 5.
             t.shape->SetLocalPosition({0, 2, 0});
             (void)t.shape->LocalToWorldMatrix();
             t.holder->SetPosition({0, 3, 0});
         },
         {0, 5, 0}},
        {"moved, a query, moved again",
         [](HeldShape& t) {
             t.holder->SetPosition({0, 2, 0});
             // This query places the shape and so settles the first move. A second move after it
             // has to be noticed anew.
             EXPECT_TRUE(ShapeAt({0, 2, 0}));
             t.holder->SetPosition({0, 5, 0});
         },
         {0, 5, 0}},
        {"disabled, moved, enabled again",
         [](HeldShape& t) {
             // While disabled the shape is out of the queries, which the probe in the middle
             // confirms. Enabling must place it from the current transform, not from where it was
             // when it left.
             t.sphere->SetEnabled(false);
             t.holder->SetPosition({0, 5, 0});
             EXPECT_FALSE(ShapeAt({0, 5, 0}));
             t.sphere->SetEnabled(true);
         },
         {0, 5, 0}},
        {"moved, disabled, enabled again",
         [](HeldShape& t) {
             // Here the move has not been placed yet when the shape leaves the world, so it must
             // not get lost on the way out and back in.
             t.holder->SetPosition({0, 5, 0});
             t.sphere->SetEnabled(false);
             t.sphere->SetEnabled(true);
         },
         {0, 5, 0}},
        {"its object deactivated, moved, activated again",
         [](HeldShape& t) {
             // The same as disabling, but through the object, and with the shape's own transform
             // moving in place of its parent's.
             t.shape->Owner().SetActive(false);
             t.shape->SetLocalPosition({0, 5, 0});
             t.shape->Owner().SetActive(true);
         },
         {0, 5, 0}},
    };
    const std::pair<Carrier, const char*> carriers[] = {
        {Carrier::None, "static"},
        {Carrier::BodyOnParent, "on a kinematic parent"},
        {Carrier::BodyOnShape, "with its own kinematic body"}};
    for (const auto& [carrier, carrierName] : carriers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(carrierName) + ", " + c.name);
            // A new world for each combination, declared before the held shape because that one
            // steps it.
            engine::Runtime runtime;
            HeldShape held(carrier);
            ASSERT_TRUE(ShapeAt({0, 0, 0}));
            c.change(held);
            EXPECT_TRUE(ShapeAt(c.expected));
            // The old place must be empty too, or a shape merely added at the new place would
            // pass.
            EXPECT_FALSE(ShapeAt({0, 0, 0}));
            // A step that wrote a body's former pose back to the transform would bring the shape
            // back to the origin here.
            runtime.StepFrames(2, Step);  // and the steps keep it there
            EXPECT_TRUE(ShapeAt(c.expected));
            EXPECT_FALSE(ShapeAt({0, 0, 0}));
        }
    }
}

// Each shape type has its own setters, so each must report its own change; the trigger flag is
// then changed on the same shape.
TEST(PhysicsSyncTest, ASizeChangeReachesTheNextQueryForEveryShapeType) {
    // Each shape at the origin, grown until it reaches a probe at x = 1.
    struct Case {
        const char* name;
        std::function<engine::HitShape&(engine::SceneObject&)> add;
        // Takes the base type and casts down without a check. This holds because the add function
        // of the same case created exactly that type.
        std::function<void(engine::HitShape&)> grow;
    };
    // The box grows to a half width of 1.25 and the round shapes to a radius of 1.2, past the
    // probe at 1. The capsule keeps its size and only turns its long axis to x, and the last
    // sphere keeps its radius and is centred on the probe.
    const Case cases[] = {
        {"box",
         [](engine::SceneObject& o) -> engine::HitShape& { return o.AddComponent<engine::BoxHitShape>(); },
         [](engine::HitShape& s) {
             static_cast<engine::BoxHitShape&>(s).SetSize({2.5f, 1, 1});
         }},
        {"sphere",
         [](engine::SceneObject& o) -> engine::HitShape& { return o.AddComponent<engine::SphereHitShape>(); },
         [](engine::HitShape& s) { static_cast<engine::SphereHitShape&>(s).SetRadius(1.2f); }},
        {"capsule turned along x",
         [](engine::SceneObject& o) -> engine::HitShape& {
             return o.AddComponent<engine::CapsuleHitShape>();
         },
         [](engine::HitShape& s) { static_cast<engine::CapsuleHitShape&>(s).SetDirection(0); }},
        {"cylinder grown in radius",
         [](engine::SceneObject& o) -> engine::HitShape& {
             return o.AddComponent<engine::CylinderHitShape>();
         },
         [](engine::HitShape& s) { static_cast<engine::CylinderHitShape&>(s).SetRadius(1.2f); }},
        {"centre moved",
         [](engine::SceneObject& o) -> engine::HitShape& { return o.AddComponent<engine::SphereHitShape>(); },
         [](engine::HitShape& s) {
             s.SetCenter({1, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        engine::HitShape& s = c.add(engine::CreateObject("shape"));
        runtime.Step(Step);
        // Without this check a shape that reached the probe from the start would make the case
        // pass for nothing.
        ASSERT_FALSE(ShapeAt({1, 0, 0}));
        c.grow(s);
        EXPECT_TRUE(ShapeAt({1, 0, 0}));
        s.SetTrigger(true);
        engine::Physics::SetQueriesHitTriggers(false);
        EXPECT_FALSE(ShapeAt({1, 0, 0})) << "a shape made a trigger leaves trigger-less queries at once";
        // The setting belongs to the physics world and not to the shape, so it is put back for the
        // cases that follow. The expectation above does not stop the test, so this line is reached
        // even when it fails.
        engine::Physics::SetQueriesHitTriggers(true);
    }
}

// Covers sizes that change while the shape is out of the world, and sizes that arrive by loading
// fields in place of a setter call.
TEST(PhysicsSyncTest, ASizeChangedOutsideTheWorldOrLoadedReachesTheNextQuery) {
    struct Case {
        const char* name;
        std::function<void(engine::BoxHitShape&)> grow;
    };
    const Case cases[] = {
        {"grown while disabled, enabled again",
         [](engine::BoxHitShape& box) {
             box.SetEnabled(false);
             box.SetSize({2.5f, 1, 1});
             box.SetEnabled(true);
         }},
        {"grown and shrunk back while disabled, then grown after enabling",
         [](engine::BoxHitShape& box) {
             box.SetEnabled(false);
             // The size is the original one again when the shape is enabled, so nothing differs at
             // that moment. The later growth must still be noticed, whatever was remembered of the
             // changes made while disabled.
             box.SetSize({2.5f, 1, 1});
             box.SetSize({1, 1, 1});
             box.SetEnabled(true);
             box.SetSize({2.5f, 1, 1});
         }},
        {"fields loaded into the enabled shape",
         [](engine::BoxHitShape& box) {
             // Saves the vector in its field form and loads it through VisitFields; the enabled
             // shape gets its new size with no call to SetSize here.
             const engine::FieldMap fields{{"Size", engine::FieldCodec<Vector3>::Save({2.5f, 1, 1})}};
             engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
             box.VisitFields(loader);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        auto& box = engine::CreateObject("box").AddComponent<engine::BoxHitShape>();
        runtime.Step(Step);
        ASSERT_FALSE(ShapeAt({1, 0, 0}));
        c.grow(box);
        EXPECT_TRUE(ShapeAt({1, 0, 0}));
        runtime.Step(Step);
        EXPECT_TRUE(ShapeAt({1, 0, 0})) << "and keeps it after a step";
    }
}

TEST(PhysicsSyncTest, ADynamicBodyMovedByGameCodeBetweenStepsGoesOnFromThere) {
    engine::Runtime runtime;
    auto& object = engine::CreateObject("ball");
    object.GetTransform().SetPosition({0, 10, 0});
    object.AddComponent<engine::SphereHitShape>().SetRadius(0.25f);
    auto& body = object.AddComponent<engine::RigidBody>();
    runtime.StepFrames(10, Step);
    // Ten steps are 0.2 s, so at a gravity of 9.81 the ball falls at about 2 units per second by
    // now. The assertion makes sure that there is a speed to be kept.
    const float fallSpeed = body.Velocity().y;
    ASSERT_LT(fallSpeed, -1.0f);

    object.GetTransform().SetPosition({5, 20, 0});
    EXPECT_TRUE(ShapeAt({5, 20, 0})) << "a query before the step sees the move";
    runtime.Step(Step);
    // The step must start from the new place with the old speed: about 20 - 2 * 0.02 = 19.96 in y,
    // and no change in x.
    const Vector3 now = object.GetTransform().Position();
    EXPECT_FLOAT_EQ(now.x, 5.0f);
    EXPECT_NEAR(now.y, 20.0f + fallSpeed * Step, 0.05f) << "teleported, its fall goes on";
}

TEST(PhysicsSyncTest, ABodyLandsOnAFloorWhoseParentMovedWhileItSlept) {
    engine::Runtime runtime;
    auto& base = engine::CreateObject("base");
    auto& floor = engine::CreateObject("floor");
    floor.GetTransform().SetParent(&base.GetTransform());
    // Half its thickness down, so the floor's top is level with the base, and the ball of radius
    // 0.25 starts right on it at y = 0.25.
    floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxHitShape>().SetSize({20, 1, 20});
    auto& ball = engine::CreateObject("ball");
    ball.GetTransform().SetPosition({0, 0.25f, 0});
    ball.AddComponent<engine::SphereHitShape>().SetRadius(0.25f);
    auto& body = ball.AddComponent<engine::RigidBody>();
    // Four seconds without disturbance, for the ball to fall asleep.
    runtime.StepFrames(200, Step);
    ASSERT_TRUE(body.IsSleeping());

    // The floor drops away under the sleeping ball: moving a static shape does not wake it, so
    // it is woken by hand, and then falls to the floor's new height.
    base.GetTransform().SetPosition({0, -3, 0});
    body.WakeUp();
    runtime.StepFrames(100, Step);
    // The floor's top went down with its parent to -3, and the ball's radius puts its centre 0.25
    // above that.
    EXPECT_NEAR(ball.GetTransform().Position().y, -2.75f, 0.05f);
}

}  // namespace

namespace {

// No static shape: a static collider never sleeps in the simulation, so only a world of bodies
// (a kinematic floor here) comes to rest and has its steps left out.
struct RestingWorld {
    // Builds a floor with its top at y = 0, a unit box of mass 2 standing on it and a pusher to
    // the left. The pusher's face ends at x = -2.5 and the box begins at -0.5, so they stay 2
    // apart until a case moves one of them.
    RestingWorld() {
        floor = &engine::CreateObject("floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxHitShape>().SetSize({20, 1, 20});
        floor->AddComponent<engine::RigidBody>().SetKinematic(true);
        auto& boxObject = engine::CreateObject("box");
        boxObject.GetTransform().SetPosition({0, 0.5f, 0});
        boxObject.AddComponent<engine::BoxHitShape>();
        box = &boxObject.AddComponent<engine::RigidBody>();
        box->SetMass(2);
        // The pusher's shape sits on a child, so that the shape can move without its body.
        auto& pusherObject = engine::CreateObject("pusher");
        pusherObject.GetTransform().SetPosition({-3, 0.5f, 0});
        pusherObject.AddComponent<engine::RigidBody>().SetKinematic(true);
        auto& face = engine::CreateObject("face");
        face.GetTransform().SetParent(&pusherObject.GetTransform(), false);
        face.AddComponent<engine::BoxHitShape>();
        pusher = &pusherObject.GetTransform();
        pusherFace = &face.GetTransform();
        runtime.StepFrames(250, Step);  // 5 s: everything asleep
        // Taken after the box has settled, not from the height it was created at, since the cases
        // compare with this exactly or with small margins.
        rest = box->GetTransform().Position();
    }

    engine::Runtime runtime;
    engine::SceneObject* floor = nullptr;
    engine::RigidBody* box = nullptr;
    engine::Transform* pusher = nullptr;
    engine::Transform* pusherFace = nullptr;
    // Stays null except in the case that adds a body; only that case's own check reads it.
    engine::Transform* added = nullptr;  // by a case
    Vector3 rest;
};

TEST(RestingWorldTest, StaysPutWhileAsleep) {
    RestingWorld w;
    ASSERT_TRUE(w.box->IsSleeping());
    w.runtime.StepFrames(250, Step);
    // Compared exactly, without a tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(w.box->GetTransform().Position(), w.rest);
    EXPECT_EQ(w.box->Velocity(), Vector3::Zero());
    EXPECT_TRUE(w.box->IsSleeping());
}

TEST(RestingWorldTest, SettingsChangedWhileABodySleepsLeaveItAsleep) {
    RestingWorld w;
    ASSERT_TRUE(w.box->IsSleeping());
    w.box->SetMass(5);
    w.box->SetDrag(1);
    w.box->SetAngularDrag(1);
    // Turning gravity off is a setting like the mass and the drags, so it must not wake the box
    // either.
    w.box->SetUseGravity(false);
    w.runtime.StepFrames(50, Step);
    EXPECT_TRUE(w.box->IsSleeping());
    EXPECT_EQ(w.box->GetTransform().Position(), w.rest);
    // An impulse of 5 on the new mass of 5 gives a speed of 1; with the old mass of 2 it would be
    // 2.5.
    w.box->AddImpulse({5, 0, 0});  // the new mass counts once it is awake
    EXPECT_NEAR(w.box->Velocity().x, 1.0f, 1e-4f);
}

// If the world leaves out steps while everything sleeps, each cause listed here has to end that.
// One that went unnoticed would leave its body standing, and the check on its effect would fail.
TEST(RestingWorldTest, EveryWayOfWakingOrMovingSomethingStepsItAgain) {
    // Each cause happens after a long rest (its steps left out), then the world runs for a second.
    struct Case {
        const char* name;
        std::function<void(RestingWorld&)> cause;
        std::function<bool(const RestingWorld&)> happened;
    };
    // The margin of 0.2 is far above any settling, so only a real push to the right counts.
    const auto boxWentRight = [](const RestingWorld& w) {
        return w.box->GetTransform().Position().x > w.rest.x + 0.2f;
    };
    // A drop of more than 1 is possible only when the floor no longer carries the box.
    const auto boxFell = [](const RestingWorld& w) {
        return w.box->GetTransform().Position().y < w.rest.y - 1;
    };
    const Case cases[] = {
        {"an impulse",
         [](RestingWorld& w) {
             // On a mass of 2 this gives a speed of 2.
             w.box->AddImpulse({4, 0, 0});
         },
         boxWentRight},
        {"a force",
         [](RestingWorld& w) {
             // Large because it acts for a single step: 400 / 2 * 0.02 gives a speed of 4.
             w.box->AddForce({400, 0, 0});
         },
         boxWentRight},
        {"a velocity",
         [](RestingWorld& w) {
             w.box->SetVelocity({2, 0, 0});
         },
         boxWentRight},
        {"an angular velocity",
         [](RestingWorld& w) {
             // The spin is seen in the rotation's w, the cosine of half the angle, which drops
             // below 0.999 after about 5 degrees.
             w.box->SetAngularVelocity({0, 10, 0});
         },
         [](const RestingWorld& w) { return std::fabs(w.box->GetTransform().Rotation().w) < 0.999f; }},
        {"a kinematic body moved into it",
         [](RestingWorld& w) {
             // The face now reaches from x = -1.1 to -0.1 and overlaps the box by 0.4, which the
             // solver resolves by pushing the box to the right.
             w.pusher->SetPosition({-0.6f, 0.5f, 0});
         },
         boxWentRight},
        {"a shape on a kinematic body moved into it",
         [](RestingWorld& w) {
             // The same overlap as in the case above, since -3 + 2.4 = -0.6, but the body's own
             // transform stays still. Only the move of the child with the shape can tell the
             // world.
             w.pusherFace->SetLocalPosition({2.4f, 0, 0});
         },
         boxWentRight},
        {"its floor switched to dynamic",
         [](RestingWorld& w) { w.floor->GetComponent<engine::RigidBody>()->SetKinematic(false); }, boxFell},
        {"its floor deactivated, and the box woken",
         [](RestingWorld& w) {
             // The box is woken by hand after its support is gone; this case relies on that call
             // and not on the floor's removal to wake it.
             w.floor->SetActive(false);
             w.box->WakeUp();
         },
         boxFell},
        {"settings of the sleeping box: never to sleep, and gravity sideways",
         [](RestingWorld& w) {
             // Nothing touches or pushes the box here, so the two settings alone must get the
             // world stepping again.
             w.box->SetSleepThreshold(-1);
             engine::Physics::SetGravity({8, -9.81f, 0});
         },
         boxWentRight},
        {"a joint that pulls it",
         [](RestingWorld& w) {
             auto& joint = w.box->Owner().AddComponent<engine::HingeJoint>();
             // Switched off first, so that the connected anchor stays where it is put. With no
             // connected body it is a point in the world, one unit to the right of the box, and
             // the joint draws the box towards it.
             joint.SetAutoConfigureConnectedAnchor(false);
             joint.SetConnectedAnchor(w.rest + Vector3(1, 0, 0));
         },
         boxWentRight},
        {"a body added that falls",
         [](RestingWorld& w) {
             // The ball falls clear of the box, at x = 5, and comes to rest at its radius of 0.25,
             // below the 0.5 that the check asks for. The box may sleep on; it is the new body
             // that must be stepped.
             auto& ball = engine::CreateObject("ball");
             ball.GetTransform().SetPosition({5, 3, 0});
             ball.AddComponent<engine::SphereHitShape>().SetRadius(0.25f);
             ball.AddComponent<engine::RigidBody>();
             w.added = &ball.GetTransform();
         },
         [](const RestingWorld& w) { return w.added->Position().y < 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingWorld w;
        ASSERT_TRUE(w.box->IsSleeping());
        // Another 5 s of rest, so the cause comes when steps have long been left out and not just
        // after the box fell asleep.
        w.runtime.StepFrames(250, Step);  // steps left out
        c.cause(w);
        w.runtime.StepFrames(50, Step);
        EXPECT_TRUE(c.happened(w)) << "box at " << ::testing::PrintToString(w.box->GetTransform().Position());
    }
}

TEST(RestingWorldTest, AKinematicBodyMovedAfterTheRestPushesWhatItMeets) {
    RestingWorld w;
    w.runtime.StepFrames(250, Step);
    // Sixty moves of 0.05 carry the pusher 3 units at 2.5 units per second, each followed by a
    // step so that it pushes steadily and does not jump into the box.
    for (int i = 0; i < 60; ++i) {
        w.pusher->SetPosition(w.pusher->Position() + Vector3(0.05f, 0, 0));
        w.runtime.Step(Step);
    }
    // The pusher's face went from x = -2.5 to 0.5: the box, its face at -0.5, went ahead of it.
    EXPECT_GT(w.box->GetTransform().Position().x, w.rest.x + 0.8f);
    // Having just been pushed, the box must count as awake, even though it was asleep when the
    // pusher set off.
    EXPECT_FALSE(w.box->IsSleeping());
}

}  // namespace
