/*
 * Answers which platform and build type apply, taking an override from the current runtime if one
 * is set and the compiled-in value otherwise. Queries read through Current, which gives null when
 * there is no runtime, so they work before one exists. Setters go through ForChange, which needs a
 * runtime unless the override is being cleared.
 */
#include "engine/platform/PlatformInfo.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/core/Runtime.h"

#ifndef SCREW_DEVELOPMENT_BUILD
#error "engine/CMakeLists.txt sets SCREW_DEVELOPMENT_BUILD from the build type"
#endif

namespace engine {
namespace {

// Overrides belong to a runtime, so one test's answer never reaches another's.
struct Overrides final : RuntimeService {
    // The two overrides are independent: setting one leaves the other answer as compiled.
    std::optional<Platform> platform;
    std::optional<bool> development;
};

const Overrides* Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->TryService<Overrides>() : nullptr;
}

Overrides* ForChange(bool clearing) {
    // Clearing with no runtime has nothing to clear.
    if (clearing && !Runtime::TryCurrent())
        return nullptr;
    return &Runtime::Current().Service<Overrides>();
}

// The iPhone test has to come before the plain __APPLE__ one, because both hold on iOS and the
// first match wins. A target that matches no branch counts as Linux.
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
    const Overrides* overrides = Current();
    return overrides && overrides->platform ? *overrides->platform : CompiledPlatform();
}

bool PlatformInfo::IsDevelopmentBuild() {
    const Overrides* overrides = Current();
    // The test is whether an override is present, not what it holds, so an override of false still
    // beats a development build.
    return overrides && overrides->development ? *overrides->development : SCREW_DEVELOPMENT_BUILD != 0;
}

void PlatformInfo::OverrideRunningPlatform(std::optional<Platform> platform) {
    if (Overrides* overrides = ForChange(!platform))
        overrides->platform = platform;
}

void PlatformInfo::OverrideDevelopmentBuild(std::optional<bool> development) {
    if (Overrides* overrides = ForChange(!development))
        overrides->development = development;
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
