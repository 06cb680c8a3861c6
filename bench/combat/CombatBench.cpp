// Combat costs: a frame with 200 pooled bullets in flight and a character running between walls,
// and one character move on its own.
// In BM_FiringFrame the weapon fires one bullet every frame and the oldest bullet's lifetime ends
// in the same frame, so the pool hands back a released bullet each frame; BM_CoastingFrame has the
// same 200 bullets flying with no shot. "allocs/frame" counts global heap allocations per timed
// frame (a benchmark that allocates is marked as an error).

#include <benchmark/benchmark.h>

#include <cmath>

#include "MyAssets/CombatPack/Weapon/Weapon.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/kit/MoveControl.h"
#include "engine/kit/PooledObjectManager.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Vector3;

constexpr float FrameDelta = 1.0f / 60.0f;
constexpr int Bullets = 200;

void ReportAllocations(benchmark::State& state, uint64_t allocations, const char* name) {
    state.counters[name] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0)
        state.SkipWithError("a steady-state frame allocated");
}

/// Runs in a circle, as a joystick held at a turning angle would steer it.
class Runner : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Runner)

protected:
    void OnFrame() override {
        _angle += FrameDelta;
        GetComponent<engine::kit::MoveControl>()->Move({std::cos(_angle), std::sin(_angle)});
    }

private:
    float _angle = 0;
};

/// Fires one bullet per frame, turning the launch direction a little each time.
class Trigger : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Trigger)
    bool Firing = true;

protected:
    void OnFrame() override {
        if (!Firing)
            return;
        _shot += 1;
        const float a = static_cast<float>(_shot) * 0.05f;
        GetComponent<Weapon>()->Shot({20 * std::cos(a), 2, 20 * std::sin(a)});
    }

private:
    int _shot = 0;
};

struct Arena {
    Arena() {
        engine::RegisterEngineTypes();
        Box({0, -0.5f, 0}, {400, 1, 400});
        Box({6, 1, 0}, {0.2f, 2, 12});
        Box({-6, 1, 0}, {0.2f, 2, 12});

        auto& player = engine::CreateObject("player");
        player.GetTransform().SetPosition({0, 1.02f, 0});
        auto& capsule = player.AddComponent<engine::CapsuleHitShape>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        player.AddComponent<engine::RigidBody>().SetKinematic(true);
        player.AddComponent<engine::kit::MoveControl>().MoveSpeed = 4;
        player.AddComponent<Runner>();

        auto& bullet = engine::CreateObject("bullet");
        bullet.AddComponent<engine::SphereHitShape>().SetRadius(0.05f);
        auto& body = bullet.AddComponent<engine::RigidBody>();
        body.SetUseGravity(false);
        bullet.AddComponent<Ammo>().Lifetime = static_cast<float>(Bullets) * FrameDelta + FrameDelta * 0.5f;
        bullet.SetActive(false);

        auto& gun = engine::CreateObject("gun");
        gun.GetTransform().SetPosition({0, 30, 0});  // above the arena: bullets fly free
        engine::FieldMap fields{
            {"_muzzle", engine::FieldCodec<engine::Ref<engine::Transform>>::Save(&gun.GetTransform())},
            {"_bullet", engine::FieldCodec<engine::Ref<Ammo>>::Save(bullet.GetComponent<Ammo>())}};
        auto& weapon = gun.AddComponent<Weapon>();
        engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
        weapon.VisitFields(loader);
        trigger = &gun.AddComponent<Trigger>();
        prefab = bullet.GetComponent<Ammo>().Raw();
        runtime.StepFrames(3 * Bullets, FrameDelta);  // the pool has made all it needs
    }

    void Box(Vector3 at, Vector3 size) {
        auto& o = engine::CreateObject("box");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxHitShape>().SetSize(size);
    }

    int InFlight() {
        int n = 0;
        for (const auto& o : runtime.ActiveScene().Objects()) {
            if (o->ActiveSelf() && o->GetComponent<Ammo>())
                ++n;
        }
        return n;
    }

    engine::Runtime runtime;
    Trigger* trigger = nullptr;
    Ammo* prefab = nullptr;
};

void BM_FiringFrame(benchmark::State& state) {
    Arena arena;
    const int made = engine::kit::PooledObjectManager::Current().InstanceCount(*arena.prefab);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        arena.runtime.Step(FrameDelta);
    const uint64_t allocated = allocations.Count();
    state.counters["in flight"] = arena.InFlight();
    state.counters["new bullets"] =
        engine::kit::PooledObjectManager::Current().InstanceCount(*arena.prefab) - made;
    ReportAllocations(state, allocated, "allocs/frame");
}
BENCHMARK(BM_FiringFrame)->Unit(benchmark::kMicrosecond);

void BM_CoastingFrame(benchmark::State& state) {
    Arena arena;
    arena.trigger->Firing = false;
    for (auto& o : arena.runtime.ActiveScene().Objects()) {
        if (auto ammo = o->GetComponent<Ammo>())
            ammo->Lifetime = 1e9f;  // none comes back while measured
    }
    arena.runtime.StepFrames(2, FrameDelta);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        arena.runtime.Step(FrameDelta);
    const uint64_t allocated = allocations.Count();
    state.counters["in flight"] = arena.InFlight();
    ReportAllocations(state, allocated, "allocs/frame");
}
BENCHMARK(BM_CoastingFrame)->Unit(benchmark::kMicrosecond);

// One Move of a character running in circles on a floor between two walls (four sweeps at most
// for the slide, one down for the ground).
void BM_CharacterMove(benchmark::State& state) {
    engine::Runtime runtime;
    engine::RegisterEngineTypes();
    for (float x : {-6.0f, 6.0f}) {
        auto& wall = engine::CreateObject("wall");
        wall.GetTransform().SetPosition({x, 1, 0});
        wall.AddComponent<engine::BoxHitShape>().SetSize({0.2f, 2, 12});
    }
    auto& floor = engine::CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxHitShape>().SetSize({400, 1, 400});
    auto& player = engine::CreateObject("player");
    player.GetTransform().SetPosition({0, 1.02f, 0});
    auto& capsule = player.AddComponent<engine::CapsuleHitShape>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    player.AddComponent<engine::RigidBody>().SetKinematic(true);
    auto& control = player.AddComponent<engine::kit::MoveControl>();
    control.MoveSpeed = 8;
    runtime.StepFrames(10, FrameDelta);
    float angle = 0;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        angle += 0.02f;
        control.Move({std::cos(angle), std::sin(angle)});
    }
    const uint64_t allocated = allocations.Count();
    ReportAllocations(state, allocated, "allocs/call");
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
