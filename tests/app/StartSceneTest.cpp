// The start scene built ahead of the run (app/StartScene.cpp): its first load takes the objects
// built ahead, a later load of its build index builds it anew.

#include "app/StartScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "BuildCounter.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace app_test {
namespace {

const char* const CounterScene = SCREW_FIXTURES_DIR "/scenes/build-counter.json";

// Follows two counters from the build ahead through two loads of index 0. The first load must
// adopt the prebuilt objects, the second must construct two more, taking Built from 2 to 4.
TEST(StartScene, TheFirstLoadTakesTheObjectsBuiltAheadAndARestartBuildsAnew) {
    BuildCounter::Reset();
    engine::Runtime runtime;
    const engine::SceneSource source = engine::SceneFile::Load(CounterScene);
    std::unique_ptr<engine::Scene> built = BuildAhead(source);
    ASSERT_EQ(BuildCounter::Built, 2);
    EXPECT_TRUE(BuildCounter::CreatedIn.empty()) << "nothing runs before the load";
    // The address is kept to prove after the load that the scene holds this very object, not an
    // equal copy.
    engine::SceneObject* child = built->FindObject("Counter/Child");
    ASSERT_NE(child, nullptr);

    // The build list entry works on the variable built itself, which the first load must leave
    // null; the second load then has only the source to build from.
    runtime.SetBuildList({TakingBuiltAhead(source, built)});
    runtime.LoadScene(0);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(BuildCounter::Built, 2) << "the load built nothing";
    engine::Scene& loaded = runtime.ActiveScene();
    EXPECT_EQ(loaded.BuildIndex(), 0);
    EXPECT_EQ(loaded.Name(), "build-counter");
    EXPECT_EQ(loaded.FindObject("Counter/Child"), child);
    EXPECT_EQ(&child->GetScene(), &loaded);
    EXPECT_EQ(BuildCounter::CreatedIn, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(BuildCounter::StartedIn, (std::vector<int64_t>{1, 1}));

    runtime.LoadScene(0);
    runtime.Step(1.0f / 60);
    EXPECT_EQ(BuildCounter::Built, 4);
    // The two 1s come from the first load; the two 2s show that the rebuilt counters ran their own
    // creation step in the second frame.
    EXPECT_EQ(BuildCounter::CreatedIn, (std::vector<int64_t>{1, 1, 2, 2}));
    // Two objects, not four: those of the first load must be gone.
    EXPECT_EQ(runtime.ActiveScene().Objects().size(), 2u);
}

// The refusal must surface before any scene is loaded into the runtime, with the file name and the
// JSON path of the refused type in its message.
TEST(StartScene, ARefusedSceneThrowsFromTheBuildAhead) {
    engine::Runtime runtime;
    try {
        BuildAhead(engine::SceneFile::Load(SCREW_FIXTURES_DIR "/scenes/refused-start.json"));
        FAIL() << "the scene was not refused";
    } catch (const engine::AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("refused-start.json: $.objects[1].components[0].type"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace app_test
