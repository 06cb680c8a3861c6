#include "engine/platform/PlatformInfo.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlatformInfoTest, AnswersFromTheBuildUntilOverridden) {
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux);
#ifdef NDEBUG
    EXPECT_FALSE(PlatformInfo::IsDevelopmentBuild()) << "release builds are not development builds";
#else
    EXPECT_TRUE(PlatformInfo::IsDevelopmentBuild()) << "Debug builds are development builds";
#endif
    const bool built = PlatformInfo::IsDevelopmentBuild();

    PlatformInfo::OverrideRunningPlatform(Platform::IOS);
    PlatformInfo::OverrideDevelopmentBuild(!built);
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::IOS);
    EXPECT_EQ(PlatformInfo::IsDevelopmentBuild(), !built);

    PlatformInfo::OverrideRunningPlatform(std::nullopt);
    PlatformInfo::OverrideDevelopmentBuild(std::nullopt);
    EXPECT_EQ(PlatformInfo::RunningPlatform(), Platform::Linux);
    EXPECT_EQ(PlatformInfo::IsDevelopmentBuild(), built);
}

}  // namespace
}  // namespace engine
