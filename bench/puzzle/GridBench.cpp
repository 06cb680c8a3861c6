// Scaling with the number of pieces: level 1's boards and screws (8 pieces) copied onto a grid of
// tiles at run time, 100, 1,000 and 5,000 pieces, on the null renderer and the null audio backend.
//
// - Idle: frames of the grid after it has settled; "us/piece" should stay flat as the grid grows.
// - Taps: the same frames while the hand takes screws, one tap every six frames: the first three
//   solution screws of each of the first TappedTiles tiles in turn, so every tap takes a screw and
//   every third one clears the hand, after an untimed first take (which has every board test its
//   pins once). Then the grid is loaded afresh (untimed). Every grid size so does the same taps,
//   and the same boards come to hang and swing, so what the frame costs beyond that work is what
//   grows with the world per take.
//
// "allocs/frame" counts global heap allocations per timed idle frame (0 in steady state).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float Frame = 1.0f / 60;
constexpr int PiecesPerTile = 8;  // two boards and six screws
constexpr int FramesPerTap = 6;
constexpr int TappedTiles = 12;  // the 100-piece grid holds 13 tiles
constexpr float TileWidth = 7.0f, TileHeight = 9.0f;
// The screws of level 1's first matching triple, in solution order.
const char* const FirstTriple[] = {"Screw 01", "Screw 03", "Screw 02"};

/// The tile's pieces are named "<name> @<tile>" so that each can be found alone.
std::string TileName(const std::string& name, int tile) {
    return name + " @" + std::to_string(tile);
}

/// Loads level 1 and copies its pieces until the grid holds `pieces` (rounded up to whole tiles).
void LoadGrid(engine::Runtime& runtime, int pieces) {
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.LoadScene(engine::SceneFile::Load(assets / "scenes" / "level-01.json"));
    runtime.Step(Frame);
    std::vector<engine::SceneObject*> originals;
    for (const auto& object : runtime.ActiveScene().Objects()) {
        const std::string& name = object->Name();
        if (!object->GetTransform().Parent() && (name.starts_with("Board") || name.starts_with("Screw")))
            originals.push_back(object.get());
    }
    const int tiles = (pieces + PiecesPerTile - 1) / PiecesPerTile;
    int columns = 1;
    while (columns * columns < tiles)
        ++columns;
    for (int tile = 1; tile < tiles; ++tile) {
        const int column = tile % columns, row = tile / columns;
        const engine::Vector3 offset{TileWidth * static_cast<float>(column),
                                     -TileHeight * static_cast<float>(row), 0};
        for (engine::SceneObject* original : originals) {
            const engine::Transform& from = original->GetTransform();
            engine::SceneObject& copy =
                engine::Instantiate(*original, from.Position() + offset, from.Rotation());
            copy.SetName(TileName(original->Name(), tile));
        }
    }
    for (engine::SceneObject* original : originals)
        original->SetName(TileName(original->Name(), 0));
    runtime.StepFrames(180, Frame);  // start steps; 3 s: still bodies have settled (asleep)
}

void ReportPerPiece(benchmark::State& state, int pieces) {
    state.counters["pieces"] = pieces;
    // "us/piece" reads as microseconds (the library prints the unit as "s").
    state.counters["us/piece"] =
        benchmark::Counter(static_cast<double>(pieces) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GridIdleFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const int pieces = static_cast<int>(state.range(0));
    LoadGrid(runtime, pieces);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        runtime.Step(Frame);
    const uint64_t allocated = allocations.Count();  // before the counters below allocate
    ReportPerPiece(state, pieces);
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridIdleFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// Taps the screw of the `tap`th take: the first triple of each tile in turn.
void TapScrew(engine::Runtime& runtime, int tap) {
    const std::string name = TileName(FirstTriple[tap % 3], tap / 3);
    if (engine::SceneObject* screw = runtime.ActiveScene().FindObject(name))
        screw->SendShapePointerDown();
}

void BM_GridFrameWithTaps(benchmark::State& state) {
    engine::Runtime runtime;
    const int pieces = static_cast<int>(state.range(0));
    int tap = TappedTiles * 3;  // every first triple taken: load the grid afresh
    int frame = 0;
    int64_t taps = 0;
    for (auto _ : state) {
        if (tap == TappedTiles * 3) {
            state.PauseTiming();
            LoadGrid(runtime, pieces);
            // The first take has every board test its pins once, 0.1 s and a frame after it; the
            // timed takes follow those tests.
            TapScrew(runtime, 0);
            runtime.StepFrames(2 * FramesPerTap, Frame);
            tap = 1;
            frame = 0;
            state.ResumeTiming();
        }
        if (frame++ % FramesPerTap == 0) {
            TapScrew(runtime, tap++);
            ++taps;
        }
        runtime.Step(Frame);
    }
    ReportPerPiece(state, pieces);
    state.counters["taps/frame"] = static_cast<double>(taps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridFrameWithTaps)->Arg(100)->Arg(1000)->Arg(5000)->MinTime(2)->Unit(benchmark::kMicrosecond);

}  // namespace
