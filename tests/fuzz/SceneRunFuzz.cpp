// libFuzzer target: arbitrary bytes as a scene file with the game's own types (screws, boards,
// the level manager, the kit), loaded into a fresh runtime and run for a few frames with taps
// over the screen. A bad file is refused; a fault in a running component is isolated and
// logged by the engine. Neither may crash, leak or touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"

namespace {

constexpr int Frames = 30;
constexpr int TapEvery = 3;  // frames; the taps walk a 3 x 3 grid over the screen
constexpr float Frame = 1.0f / 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    // A runtime each: nothing of one input (persistent objects, statics of a scene) meets the next.
    engine::Runtime runtime;
    engine::AssetDatabase::Current();  // registers the engine's types
    runtime.LoadScene(
        engine::SceneFile::FromText("fuzz.json", std::string(reinterpret_cast<const char*>(data), size)));
    for (int frame = 0; frame < Frames; ++frame) {
        if (frame > 0 && frame % TapEvery == 0) {
            const int cell = (frame / TapEvery) % 9;
            const float x =
                static_cast<float>(runtime.ScreenWidth()) * (0.25f + 0.25f * static_cast<float>(cell % 3));
            const float y =
                static_cast<float>(runtime.ScreenHeight()) * (0.25f + 0.25f * static_cast<float>(cell / 3));
            engine::InputService::Current().TapAt({x, y});
        }
        runtime.Step(Frame);
    }
    return 0;
}
