// Physics cost in a level-sized world: 40 screw shapes and 12 boards, 3 of them hinged and swinging.
// Targets: one physics step <= 200 us; one board's pin test <= 5 us.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vector3;

// Builds the scene in its constructor, so each benchmark that declares a Level starts from the
// same layout with the hinged boards already moving.
struct Level {
    Level() {
        const int environment = engine::Layers::NameToLayer("Environment");
        auto screw = [&](Vector3 at) -> engine::RigidBody& {
            auto& o = engine::CreateObject("screw");
            o.SetLayer(environment);
            o.GetTransform().SetPosition(at);
            auto& shape = o.AddComponent<engine::CapsuleHitShape>();
            shape.SetRadius(0.15f);
            shape.SetHeight(0.6f);
            shape.SetDirection(2);
            auto& body = o.AddComponent<engine::RigidBody>();
            body.SetKinematic(true);
            return body;
        };
        for (int i = 0; i < 12; ++i) {
            const bool hinged = i < 3;
            const int column = i % 4, row = i / 4;
            // Boards stand 4 apart across and 3 apart between rows, at z 0 except the hinged ones
            // at z 1, 1.5 and 2, which keeps the swinging boards clear of each other's pins and of
            // the still boards.
            const Vector3 at{static_cast<float>(column) * 4.0f, static_cast<float>(row) * 3.0f,
                             hinged ? 1.0f + 0.5f * static_cast<float>(i) : 0.0f};
            auto& o = engine::CreateObject("board");
            o.GetTransform().SetPosition(at);
            auto& shape = o.AddComponent<engine::BoxHitShape>();
            shape.SetSize({3, 0.6f, 0.1f});
            auto& body = o.AddComponent<engine::RigidBody>();
            body.SetKinematic(true);
            body.SetSleepThreshold(-1);
            boards.push_back(&shape);
            engine::RigidBody& pin = screw(at + Vector3{1.2f, 0, 0});
            if (!hinged) {
                screw(at + Vector3{-1.2f, 0, 0});
                continue;
            }
            // The pin's capsule passes through the board, so without this their contact would push
            // against the joint.
            shape.IgnoreCollision(*pin.GetComponent<engine::HitShape>());
            body.SetKinematic(false);
            auto& joint = o.AddComponent<engine::HingeJoint>();
            joint.SetAxis({0, 0, 1});
            joint.SetConnectedBody(pin);
            // The connected anchor is the board's centre seen from the pin, (-1.2, 0, 0); negated,
            // it is the pin seen from the board, (1.2, 0, 0). This needs the pin connected first
            // and both objects unrotated and unscaled.
            joint.SetAnchor(-joint.ConnectedAnchor());
        }
        // These screws hold no board; with 12 first pins and 9 second pins they make 40, or 52
        // shapes with the boards.
        for (int i = 0; i < 19; ++i)
            screw({static_cast<float>(i) * 0.8f, -3.0f, 0});
        runtime.StepFrames(10, 0.02f);  // the hinged boards are swinging
    }

    engine::Runtime runtime;
    std::vector<engine::BoxHitShape*> boards;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    if (world.ShapeCount() != 52)
        state.SkipWithError("unexpected level size");
    for (auto _ : state)
        world.Step(engine::Runtime::FixedDeltaTime);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BoardPinTest(benchmark::State& state) {
    Level level;
    // Board 5 is an unhinged one at (4, 3, 0) with pins at x 2.8 and 5.2; the nearest other pins
    // in its row, at x 1.2 and 6.8, lie beyond its ends at 2.5 and 5.5.
    engine::BoxHitShape& board = *level.boards.at(5);
    // Only the screws are put on this layer, so the query does not return the board itself.
    const uint32_t mask = engine::Layers::Mask({"Environment"});
    size_t found = 0;
    for (auto _ : state) {
        const engine::Bounds b = board.Bounds();
        auto hits = engine::Physics::OverlapBox(b.Center, b.Extents, board.GetTransform().Rotation(), mask);
        found = hits.size();
        benchmark::DoNotOptimize(hits);
    }
    if (found != 2)
        state.SkipWithError("the board should find its two pins");
}
BENCHMARK(BM_BoardPinTest)->Unit(benchmark::kMicrosecond);

}  // namespace
