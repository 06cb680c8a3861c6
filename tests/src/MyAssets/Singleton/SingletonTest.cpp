/*
 * Checks a component base class that keeps one live instance of its type. Instance returns the
 * current one, takes one already placed in a scene, or creates an object for it, and the instance
 * survives scene loads. Surplus components remove their own objects without running the set-up
 * hook. Run starts a runtime on a scene built by the test, and LoadEmptyScene then replaces that
 * scene to see what remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyAssets/Singleton/Singleton.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game_test {

class Settings : public Singleton<Settings> {
public:
    ENGINE_OBJECT_TYPE(Settings)
    int Id = 0;
    // Static, so it outlives a test; a test that reads it must clear it first.
    static inline std::vector<int> SetUp;  // the ids whose own creation step ran

protected:
    void OnInstanceCreate() override { SetUp.push_back(Id); }
};

/// Asks for the instance during its own creation step.
class EarlyAsker : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(EarlyAsker)
    static inline Settings* Seen = nullptr;

protected:
    // Runs while the scene's objects are still being created, so the instance asked for may not
    // have had its own creation step.
    void OnCreate() override { Seen = &Settings::Instance(); }
};

class SingletonTest : public ::testing::Test {
protected:
    /// Build list: 0 = `first`, 1 = an empty scene.
    void Run(std::function<void(engine::Scene&)> first) {
        runtime.SetBuildList({{"first", std::move(first)}, {"empty", [](engine::Scene&) {}}});
        runtime.LoadScene(0);
        runtime.Step(0.016f);
    }
    void LoadEmptyScene() {
        runtime.LoadScene(1);
        runtime.Step(0.016f);
        // ASSERT_EQ returns only from this helper, which must therefore return void; the calling
        // test carries on after a failure.
        ASSERT_EQ(engine::Scenes::ActiveBuildIndex(), 1);
    }
    engine::Runtime runtime;
};

TEST_F(SingletonTest, InstanceIsCreatedOnDemandAndKeptAcrossLoads) {
    Run([](engine::Scene&) {});
    Settings& made = Settings::Instance();
    EXPECT_EQ(made.Owner().Name(), "game_test::Settings (Singleton)");
    // Living in the persistent scene is what keeps the instance when the active scene is replaced.
    EXPECT_EQ(&made.Owner().GetScene(), &runtime.PersistentScene());
    EXPECT_EQ(&Settings::Instance(), &made);
    LoadEmptyScene();
    EXPECT_TRUE(made.IsAlive());
    EXPECT_EQ(&Settings::Instance(), &made);
    EXPECT_EQ(engine::FindAll<Settings>().size(), 1u);
}

TEST_F(SingletonTest, TheFirstCreatedOfSeveralStaysAndTheOthersRemoveTheirObjects) {
    Settings::SetUp.clear();
    Run([](engine::Scene& s) {
        // Id is assigned after AddComponent returns, yet SetUp records 1 and not 0, so the
        // creation step runs once the scene function has finished.
        s.CreateObject("a").AddComponent<Settings>().Id = 1;
        s.CreateObject("b").AddComponent<Settings>().Id = 2;
        s.CreateObject("c").AddComponent<Settings>().Id = 3;
    });
    EXPECT_EQ(Settings::Instance().Id, 1);
    EXPECT_EQ(Settings::Instance().Owner().Name(), "a");
    std::vector<std::string> names;
    for (engine::Scene* scene : runtime.LoadedScenes())
        for (const auto& object : scene->Objects())
            names.push_back(object->Name());
    EXPECT_EQ(names, std::vector<std::string>{"a"});  // released at the end of the frame
    EXPECT_EQ(Settings::SetUp, std::vector<int>{1}) << "only the instance that stays is set up";
    LoadEmptyScene();
    EXPECT_EQ(Settings::Instance().Id, 1);
}

TEST_F(SingletonTest, AnEarlyRequestTakesTheSceneObjectThatHasNotBeenCreatedYet) {
    EarlyAsker::Seen = nullptr;
    Run([](engine::Scene& s) {
        // The asker is made first, so its creation step comes before that of the placed Settings.
        // Instance has to find that component instead of making a second one.
        s.CreateObject("asker").AddComponent<EarlyAsker>();
        s.CreateObject("placed").AddComponent<Settings>().Id = 5;
    });
    ASSERT_NE(EarlyAsker::Seen, nullptr);
    EXPECT_EQ(EarlyAsker::Seen->Id, 5);
    EXPECT_EQ(&Settings::Instance(), EarlyAsker::Seen);
    EXPECT_EQ(engine::FindAll<Settings>().size(), 1u);
    LoadEmptyScene();
    EXPECT_TRUE(EarlyAsker::Seen->IsAlive());
    EXPECT_EQ(Settings::Instance().Id, 5);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
    Run([](engine::Scene&) {});
    Settings& first = Settings::Instance();
    first.Id = 1;
    engine::Destroy(first.Owner());
    // No frame passes after the destroy, so Instance must already treat the destroyed one as gone.
    // Id 0 shows a new component, since the old one held 1.
    Settings& second = Settings::Instance();
    EXPECT_NE(&second, &first);
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(second.Id, 0);
    // The next one the engine creates takes the empty place.
    runtime.Step(0.016f);
    engine::Destroy(second.Owner());
    // Instance was not called since the destroy, so the place is free and this component claims it
    // during its own creation.
    Settings& placed = engine::CreateObject("placed").AddComponent<Settings>();
    EXPECT_EQ(&Settings::Instance(), &placed);
}

}  // namespace game_test
