#pragma once
// Frame time of the current runtime.

#include <cstdint>

#include "engine/core/Runtime.h"

namespace engine {

class Time {
public:
    /// Seconds since the previous frame, multiplied by the time scale (the fixed step inside
    /// physics-step callbacks).
    static float DeltaTime() { return Runtime::Current().DeltaTime(); }
    static float UnscaledDeltaTime() { return Runtime::Current().UnscaledDeltaTime(); }
    static float TimeScale() { return Runtime::Current().TimeScale(); }
    static void SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
    /// Scaled game seconds since the runtime started.
    static double GameTime() { return Runtime::Current().GameTime(); }
    static int64_t FrameCount() { return Runtime::Current().FrameCount(); }
    static constexpr float FixedDeltaTime() { return Runtime::FixedDeltaTime; }
};

/// Scene management on the current runtime.
class Scenes {
public:
    static int ActiveBuildIndex();
    static int BuildCount() { return Runtime::Current().BuildCount(); }
    /// Single-mode load, at the start of the next frame.
    static void Load(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
};

/// Screen and application settings of the current runtime.
class Screen {
public:
    static int Width() { return Runtime::Current().ScreenWidth(); }
    static int Height() { return Runtime::Current().ScreenHeight(); }
};

}  // namespace engine
