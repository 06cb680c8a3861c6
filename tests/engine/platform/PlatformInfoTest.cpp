/*
 * Checks that the platform and development-build queries answer from the build, that overrides
 * replace those answers until cleared, and that they end with their Runtime. The optional lets one
 * test end and restart the runtime at chosen points. The expected default platform is Linux.
 */
#include "engine/platform/PlatformInfo.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

TEST(PlatformInfoTest, AnswersFromTheBuildUntilOverridden) {
    std::optional<Runtime> runtime;
    runtime.emplace();
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux);
#ifdef NDEBUG
    EXPECT_FALSE(PlatformInfo::IsDevelopmentBuild()) << "release builds are not development builds";
#else
    EXPECT_TRUE(PlatformInfo::IsDevelopmentBuild()) << "Debug builds are development builds";
#endif
    // Overriding with the opposite of the built value makes the change visible in debug and
    // release builds alike.
    const bool built = PlatformInfo::IsDevelopmentBuild();

    PlatformInfo::OverrideRunningPlatform(Platform::IOS);
    PlatformInfo::OverrideDevelopmentBuild(!built);
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::IOS);
    EXPECT_EQ(PlatformInfo::IsDevelopmentBuild(), !built);

    PlatformInfo::OverrideRunningPlatform(std::nullopt);
    PlatformInfo::OverrideDevelopmentBuild(std::nullopt);
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux);
    EXPECT_EQ(PlatformInfo::IsDevelopmentBuild(), built);

    // An override belongs to its runtime: the next one starts from the build again.
    PlatformInfo::OverrideRunningPlatform(Platform::Android);
    runtime.reset();
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux) << "no runtime";
    runtime.emplace();
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux) << "a new runtime";
    // Reading without a runtime still answers, as shown above, but setting an override without one
    // throws.
    EXPECT_THROW(
        {
            runtime.reset();
            PlatformInfo::OverrideRunningPlatform(Platform::IOS);
        },
        std::logic_error);
}

}  // namespace
}  // namespace engine
