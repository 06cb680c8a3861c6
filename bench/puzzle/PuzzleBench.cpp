// One frame of the largest level while ten tap sequences run, on the null renderer and the null
// audio backend. Each cycle (untimed) loads the level afresh and taps the first ten screws of its
// solution, one a frame; the timed frames follow, while all ten sequences are still under way.
// None of the timed frames has a tap.
//
// Beside it: the idle frame of the same level (loaded, settled, nothing tapped), and for each a
// reference, a hand-written loop doing the frame's own work on plain arrays (every transform's
// world matrix from its parent's, the drawn meshes copied into a presorted draw list, and for the
// tap frames the running tweens' eases written to a field) plus the fixed simulation steps of the
// same frames (the tapped reference goes through the same cycles of load and taps, untimed). Each
// engine frame is meant to stay within 2x of its reference.
//
// "allocs/frame" counts global heap allocations per timed frame, leaving out only the frames in
// which a board hinges: such a frame creates a component (the board's HingeJoint) and registers
// it, which allocates. Those frames are counted apart, not hidden: "hinge frames" is their share
// of the timed frames and "allocs/hinge frame" their allocations each. A board hinges at most
// once and turns dynamic as it does, so a frame that ends with more dynamic boards than it began
// with is a hinge frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "puzzle/Board.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int LargestLevel = 10;
constexpr int Taps = 10;
constexpr int TimedFramesPerCycle = 25;  // the first sequence ends 36 frames after its tap
constexpr float Frame = 1.0f / 60;

std::vector<std::string> SolutionScrews(const std::filesystem::path& assets) {
    const engine::FieldValue solution = engine::ReadJsonValue(assets / "solutions" / "level-10.json");
    std::vector<std::string> names;
    for (const engine::FieldValue& action : *solution.As<engine::FieldList>())
        names.push_back(*action.Find("object")->As<std::string>());
    return names;
}

void StartCycle(engine::Runtime& runtime, const std::vector<std::string>& screws) {
    runtime.LoadScene(LargestLevel);
    runtime.Step(Frame);
    for (int i = 0; i < Taps; ++i) {
        runtime.ActiveScene().FindObject(screws[static_cast<size_t>(i)])->SendShapePointerDown();
        runtime.Step(Frame);
    }
}

int DynamicBoards(const std::vector<engine::Ref<Board>>& boards) {
    int dynamic = 0;
    for (const engine::Ref<Board>& board : boards) {
        if (board && !board->Rigidbody()->IsKinematic())
            ++dynamic;
    }
    return dynamic;
}

void BM_LargestLevelFrameWithTenTapSequences(benchmark::State& state) {
    engine::Runtime runtime;
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.SetBuildList(engine::BuildList::Load(assets / "build.json").Sources());
    const std::vector<std::string> screws = SolutionScrews(assets);
    std::vector<engine::Ref<Board>> boards;
    int dynamicBoards = 0;
    // One whole cycle first: the first takes of a runtime grow its pools.
    StartCycle(runtime, screws);
    runtime.StepFrames(TimedFramesPerCycle, Frame);
    int frameInCycle = TimedFramesPerCycle;
    uint64_t allocations = 0, hingeAllocations = 0;
    int64_t frames = 0, hingeFrames = 0;
    for (auto _ : state) {
        if (frameInCycle == TimedFramesPerCycle) {
            state.PauseTiming();
            StartCycle(runtime, screws);
            boards = engine::FindAll<Board>();
            dynamicBoards = DynamicBoards(boards);
            frameInCycle = 0;
            state.ResumeTiming();
        }
        const bench::AllocationScope scope;
        runtime.Step(Frame);
        const uint64_t made = scope.Count();
        const int dynamicNow = DynamicBoards(boards);
        if (dynamicNow > dynamicBoards) {
            hingeAllocations += made;
            ++hingeFrames;
        } else {
            allocations += made;
            ++frames;
        }
        dynamicBoards = dynamicNow;
        ++frameInCycle;
    }
    auto per = [](uint64_t count, int64_t of) {
        return of > 0 ? static_cast<double>(count) / static_cast<double>(of) : 0.0;
    };
    state.counters["allocs/frame"] = per(allocations, frames);
    state.counters["hinge frames"] = per(static_cast<uint64_t>(hingeFrames), frames + hingeFrames);
    state.counters["allocs/hinge frame"] = per(hingeAllocations, hingeFrames);
}
BENCHMARK(BM_LargestLevelFrameWithTenTapSequences)->Unit(benchmark::kMicrosecond);

void BM_LargestLevelIdleFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.SetBuildList(engine::BuildList::Load(assets / "build.json").Sources());
    runtime.LoadScene(LargestLevel);
    runtime.StepFrames(180, Frame);  // 3 s: still bodies have settled (asleep)
    const bench::AllocationScope scope;
    for (auto _ : state)
        runtime.Step(Frame);
    const uint64_t allocated = scope.Count();
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LargestLevelIdleFrame)->Unit(benchmark::kMicrosecond);

/// The level's work laid out by hand: transforms parent-first, draws presorted.
struct ReferenceFrame {
    struct Node {
        engine::Vector3 Position;
        engine::Quaternion Rotation;
        engine::Vector3 Scale;
        int Parent;
    };
    struct Draw {
        const void* Mesh;
        const void* Material;
        int Node;
    };
    struct Draws {
        const void* Mesh;
        const void* Material;
        engine::Matrix4x4 Model;
    };
    std::vector<Node> Nodes;
    std::vector<engine::Matrix4x4> World;
    std::vector<Draw> DrawOrder;
    std::vector<Draws> DrawList;
    std::vector<engine::Vector3> TweenTargets;
    int Tweens = 0;

    explicit ReferenceFrame(engine::Scene& scene, int tweens) : Tweens(tweens) {
        std::vector<const engine::Transform*> order;
        for (const auto& object : scene.Objects()) {
            if (!object->GetTransform().Parent())
                AddSubtree(object->GetTransform(), -1, order);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            if (engine::Ref<engine::MeshRenderer> r =
                    order[i]->Owner().GetComponent<engine::MeshRenderer>()) {
                for (const auto& m : r->SharedMaterials())
                    DrawOrder.push_back({r->DrawnMesh(), m.TryGet(), static_cast<int>(i)});
            }
        }
        World.resize(Nodes.size());
        DrawList.reserve(DrawOrder.size());
        TweenTargets.resize(static_cast<size_t>(tweens));
    }

    void AddSubtree(const engine::Transform& t, int parent, std::vector<const engine::Transform*>& order) {
        const int index = static_cast<int>(Nodes.size());
        Nodes.push_back({t.LocalPosition(), t.LocalRotation(), t.LocalScale(), parent});
        order.push_back(&t);
        for (const engine::Transform* child : t.Children())
            AddSubtree(*child, index, order);
    }

    void Run(float time) {
        for (size_t i = 0; i < Nodes.size(); ++i) {
            const Node& n = Nodes[i];
            const engine::Matrix4x4 local = engine::Matrix4x4::TRS(n.Position, n.Rotation, n.Scale);
            World[i] = n.Parent < 0 ? local : World[static_cast<size_t>(n.Parent)] * local;
        }
        DrawList.clear();
        for (const Draw& d : DrawOrder)
            DrawList.push_back({d.Mesh, d.Material, World[static_cast<size_t>(d.Node)]});
        for (int i = 0; i < Tweens; ++i) {
            const float t = std::fmod(time + 0.01f * static_cast<float>(i), 1.0f);
            const float eased = engine::ApplyEase(engine::Ease::OutQuad, t);
            TweenTargets[static_cast<size_t>(i)] = engine::Vector3{eased, 2 * eased, 0};
        }
        benchmark::DoNotOptimize(DrawList.data());
        benchmark::DoNotOptimize(TweenTargets.data());
    }
};

/// `tapped`: the frames of BM_LargestLevelFrameWithTenTapSequences, else the idle frames.
///
/// The tapped reference goes through the same cycles as the engine's frame: its physics steps are
/// those of the same frames after the same load and taps (bodies still awake from the load, boards
/// just hinged), not of a world left to run on until it froze.
void RunReference(benchmark::State& state, bool tapped) {
    engine::Runtime runtime;
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.SetBuildList(engine::BuildList::Load(assets / "build.json").Sources());
    const std::vector<std::string> screws = tapped ? SolutionScrews(assets) : std::vector<std::string>{};
    if (!tapped) {
        runtime.LoadScene(LargestLevel);
        runtime.StepFrames(180, Frame);
    }
    std::optional<ReferenceFrame> frame;
    if (!tapped)
        frame.emplace(runtime.ActiveScene(), 0);
    int tweens = 0;
    int frameInCycle = TimedFramesPerCycle;
    // A frame of 1/60 s runs a fixed step of 1/50 s five frames in six.
    int frameCount = 0;
    float time = 0;
    for (auto _ : state) {
        if (tapped && frameInCycle == TimedFramesPerCycle) {
            state.PauseTiming();
            StartCycle(runtime, screws);
            tweens = engine::TweenEngine::Current().ActiveCount();
            frame.emplace(runtime.ActiveScene(), tweens);
            frameInCycle = 0;
            state.ResumeTiming();
        }
        frame->Run(time += Frame);
        if (++frameCount % 6 != 0)
            engine::PhysicsWorld::Current().Step(engine::Runtime::FixedDeltaTime);
        ++frameInCycle;
    }
    state.counters["transforms"] = static_cast<double>(frame->Nodes.size());
    state.counters["draws"] = static_cast<double>(frame->DrawOrder.size());
    state.counters["tweens"] = tweens;
}

void BM_LargestLevelFrameWithTenTapSequencesReference(benchmark::State& state) {
    RunReference(state, true);
}
BENCHMARK(BM_LargestLevelFrameWithTenTapSequencesReference)->Unit(benchmark::kMicrosecond);

void BM_LargestLevelIdleFrameReference(benchmark::State& state) {
    RunReference(state, false);
}
BENCHMARK(BM_LargestLevelIdleFrameReference)->Unit(benchmark::kMicrosecond);

}  // namespace
