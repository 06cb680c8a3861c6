#pragma once
// What the game runs on and how it was built. Both answers can be overridden in the current
// runtime, so that tests and the headless runner can act as another platform or build type; an
// override ends with its runtime.

#include <optional>

namespace engine {

enum class Platform { Linux, Windows, MacOS, Android, IOS };

class PlatformInfo {
public:
    /// The platform compiled for, unless overridden.
    static Platform RunningPlatform();
    /// A development build is one configured with CMAKE_BUILD_TYPE=Debug (docs/platform.md),
    /// unless overridden.
    static bool IsDevelopmentBuild();

    /// Set in the current runtime (std::logic_error without one); nullopt clears it.
    static void OverrideRunningPlatform(std::optional<Platform> platform);
    static void OverrideDevelopmentBuild(std::optional<bool> development);
};

const char* ToString(Platform platform);

}  // namespace engine
