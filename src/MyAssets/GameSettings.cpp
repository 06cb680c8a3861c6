#include "MyAssets/GameSettings.h"

#include "engine/core/Runtime.h"

namespace {

// src/ is linked as an object library, so this registration runs in every program.
[[maybe_unused]] const bool g_loadHookAdded = engine::Runtime::RegisterLoadHook(&GameSettings::Load);

}  // namespace

void GameSettings::Load() {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.SetTargetFrameRate(60);
    runtime.SetVSyncCount(0);
    runtime.SetMultiTouchEnabled(false);
}
