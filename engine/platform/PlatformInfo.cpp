#include "engine/platform/PlatformInfo.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef SCREW_DEVELOPMENT_BUILD
#error "engine/CMakeLists.txt sets SCREW_DEVELOPMENT_BUILD from the build type"
#endif

namespace engine {
namespace {

struct Overrides {
    std::optional<Platform> platform;
    std::optional<bool> development;
};

Overrides& State() {
    static Overrides overrides;
    return overrides;
}

constexpr Platform CompiledPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return Platform::IOS;
#elif defined(__APPLE__)
    return Platform::MacOS;
#elif defined(_WIN32)
    return Platform::Windows;
#else
    return Platform::Linux;
#endif
}

}  // namespace

Platform PlatformInfo::RunningPlatform() {
    return State().platform.value_or(CompiledPlatform());
}

bool PlatformInfo::IsDevelopmentBuild() {
    return State().development.value_or(SCREW_DEVELOPMENT_BUILD != 0);
}

void PlatformInfo::OverrideRunningPlatform(std::optional<Platform> platform) {
    State().platform = platform;
}

void PlatformInfo::OverrideDevelopmentBuild(std::optional<bool> development) {
    State().development = development;
}

const char* ToString(Platform platform) {
    switch (platform) {
        case Platform::Linux:
            return "Linux";
        case Platform::Windows:
            return "Windows";
        case Platform::MacOS:
            return "MacOS";
        case Platform::Android:
            return "Android";
        case Platform::IOS:
            return "IOS";
    }
    return "Linux";
}

}  // namespace engine
