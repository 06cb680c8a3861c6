/*
 * Reads build files, which list scenes by build index, and checks which indices can be used and
 * which files are refused. A loaded list hands its sources to the Runtime, which then loads a
 * scene by number. A place in the list may be empty: loading the list succeeds, and the error
 * comes only when that scene is built. Refusals are compared by the JSON path and reason that
 * AssetError carries.
 */
#include "engine/assets/BuildList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(BuildList, ScenesLoadByIndexAndAnEmptyPlaceIsRefused) {
    Runtime runtime;
    const BuildList builds = BuildList::Load(SCREW_FIXTURES_DIR "/builds/build.json", SCREW_FIXTURES_DIR);
    ASSERT_EQ(builds.Scenes().size(), 2u);
    // Index 0 is listed but empty, and index 2 is past the end of the two entries. HasScene
    // answers false for both without throwing.
    EXPECT_FALSE(builds.HasScene(0));
    EXPECT_TRUE(builds.HasScene(1));
    EXPECT_FALSE(builds.HasScene(2));

    runtime.SetBuildList(builds.Sources());
    runtime.LoadScene(1);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(runtime.ActiveScene().Name(), "one");
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    EXPECT_NE(runtime.ActiveScene().FindObject("Only"), nullptr);

    // The holder scene is separate from the running one, so the failing build does not touch the
    // active scene.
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
        // A scene file serves as valid JSON of the wrong kind, and it is refused at its first
        // foreign key.
        BuildList::Load(SCREW_FIXTURES_DIR "/assets/scenes/one.json");
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.Path(), "$.objects");
        EXPECT_EQ(error.Reason(), "unknown key \"objects\"");
    }
}

TEST(BuildList, ScenesOutsideTheRootAreRefusedHoweverTheyAreWritten) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("build-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "scenes");
    { std::ofstream(root / "scenes" / "one.json") << R"({"objects": []})"; }
    std::error_code ignored;
    std::filesystem::create_symlink("/etc/passwd", root / "scenes" / "escape.json", ignored);
    struct Case {
        const char* Scene;
        bool Refused;
    };
    // The second entry contains ".." but resolves to scenes/one.json, so it must be accepted.
    // Paths are judged by where they lead, and the link is refused although its own name is under
    // the root.
    const Case cases[] = {
        {"scenes/one.json", false}, {"./scenes/../scenes/one.json", false}, {"../../x.json", true},
        {"/etc/passwd", true},      {"scenes/escape.json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scene);
        { std::ofstream(root / "build.json") << R"({"scenes": [")" << c.Scene << R"("]})"; }
        try {
            // With no root argument, the folder of the build file is the root, as the expected
            // reason shows.
            const BuildList builds = BuildList::Load(root / "build.json");
            // Reached only when Load returns, while the handler runs only when it throws, so
            // either wrong outcome fails the case.
            EXPECT_FALSE(c.Refused) << "not refused";
        } catch (const AssetError& error) {
            EXPECT_TRUE(c.Refused) << error.what();
            EXPECT_EQ(error.Path(), "$.scenes[0]");
            EXPECT_EQ(error.Reason(),
                      "\"" + std::string(c.Scene) + "\" is not a scene file path under " + (root).string());
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
