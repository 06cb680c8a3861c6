// Loading a large scene file: Arg objects with a name and a transform each, parsed and built into a
// scene that never runs. The time should grow in proportion to the file ("Complexity" reports it).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

std::string LargeScene(int64_t objects) {
    std::string text = R"({"objects": [)";
    for (int64_t i = 0; i < objects; ++i) {
        if (i > 0)
            text += ',';
        text += R"({"name": "Object )" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]}})";
    }
    return text + "]}";
}

void BM_LoadLargeScene(benchmark::State& state) {
    engine::Runtime runtime;
    engine::AssetDatabase::Current();  // registers the engine's types
    const std::string text = LargeScene(state.range(0));
    for (auto _ : state) {
        auto scene = engine::Scene::CreateHolder("large");
        engine::SceneFile::Build("large.json", text, *scene);
        benchmark::DoNotOptimize(scene.get());
    }
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LoadLargeScene)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
