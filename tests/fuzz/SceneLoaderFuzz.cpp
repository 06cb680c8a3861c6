// libFuzzer target: arbitrary bytes as a scene file. The loader must refuse bad input with an
// AssetError and never crash, leak or read out of bounds; the scene is built into a scene that
// never runs, so only the loader is exercised.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Runtime* runtime = [] {
        engine::Log::SetEcho(false);
        auto* made = new engine::Runtime();
        engine::AssetDatabase::Current();  // registers the engine's types
        return made;
    }();
    (void)runtime;
    auto scene = engine::Scene::CreateHolder("fuzz");
    try {
        engine::SceneFile::Build("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), *scene);
    } catch (const engine::AssetError&) {
        // A refusal is the expected answer to most inputs.
    }
    return 0;
}
