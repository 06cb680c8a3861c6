#include "engine/assets/BuildList.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(BuildList, ScenesLoadByIndexAndAnEmptyPlaceIsRefused) {
    Runtime runtime;
    const BuildList builds = BuildList::Load(SCREW_FIXTURES_DIR "/builds/build.json");
    ASSERT_EQ(builds.Scenes().size(), 2u);
    EXPECT_FALSE(builds.HasScene(0));
    EXPECT_TRUE(builds.HasScene(1));
    EXPECT_FALSE(builds.HasScene(2));

    runtime.SetBuildList(builds.Sources());
    runtime.LoadScene(1);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(runtime.ActiveScene().Name(), "one");
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    EXPECT_NE(runtime.ActiveScene().FindObject("Only"), nullptr);

    auto trial = Scene::CreateHolder("trial");
    try {
        builds.Sources()[0].Build(*trial);
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.Path(), "$.scenes[0]");
        EXPECT_EQ(error.Reason(), "build index 0 has no scene yet");
    }
}

TEST(BuildList, AMalformedBuildFileIsRefused) {
    EXPECT_THROW(BuildList::Load(SCREW_FIXTURES_DIR "/builds/missing.json"), AssetError);
    try {
        BuildList::Load(SCREW_FIXTURES_DIR "/assets/scenes/one.json");
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.Path(), "$.objects");
        EXPECT_EQ(error.Reason(), "unknown key \"objects\"");
    }
}

}  // namespace
}  // namespace engine
