/*
 * Tests the GameManager base class through small subclasses: making the state machine, feeding
 * frame events to the current state, and moving between scenes. The fixture's build list gives
 * every scene its own manager, so a scene change replaces the manager and its state. Clear and
 * Restart are followed by a Step before the result is read. Other tests create a manager directly,
 * without loading a scene, to watch its creation step and the order of its frame callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyAssets/GameSystem/GameManager.h"
#include "MyAssets/GameSystem/GenericGameState.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

class LevelManager : public GameSystem::GameManager<GenericGameState> {
public:
    ENGINE_OBJECT_TYPE(LevelManager)
    int MachinesMade = 0;
    // Null means that nothing is noted, so managers made by the scene builders need no setup.
    std::vector<std::string>* Steps = nullptr;  // where the subclass's own steps are noted

protected:
    void OnManagerPhysicsStep() override { Note("own fixed"); }
    void OnManagerFrame() override { Note("own update"); }
    void OnManagerLateFrame() override { Note("own late"); }
    void Note(const char* step) {
        if (Steps)
            Steps->push_back(step);
    }

    // Counts the call and then hands over to the base version, which makes the actual machine;
    // without that call GetStateMachine would stay null, as in CarelessManager.
    void SetStateMachine() override {
        ++MachinesMade;
        GameManager::SetStateMachine();
    }
};

/// A subclass whose machine maker makes none (the creation step itself cannot be skipped).
class CarelessManager : public GameSystem::GameManager<GenericGameState> {
public:
    ENGINE_OBJECT_TYPE(CarelessManager)

protected:
    void SetStateMachine() override {}
};

class GameManagerTest : public ::testing::Test {
protected:
    /// Build list: 0 the start-up scene, 1 to 3 levels, each with a manager.
    void SetUp() override {
        std::vector<engine::SceneSource> scenes;
        scenes.reserve(4);
        for (int i = 0; i < 4; ++i) {
            scenes.push_back({"scene" + std::to_string(i), [](engine::Scene& s) {
                                  s.CreateObject("manager").AddComponent<LevelManager>();
                              }});
        }
        runtime.SetBuildList(std::move(scenes));
    }
    // A failed ASSERT leaves only this helper, not the calling test. It also requires a function
    // that returns void.
    void Load(int index) {
        runtime.LoadScene(index);
        runtime.Step(0.016f);
        ASSERT_EQ(engine::Scenes::ActiveBuildIndex(), index);
    }
    engine::Ref<LevelManager> Manager() { return engine::FindFirst<LevelManager>(); }

    engine::Runtime runtime;
};

TEST_F(GameManagerTest, ClearGoesOnInBuildOrderAndRestartReloads) {
    struct Case {
        int From;
        bool Restart;
        int Expected;
    };
    // Clear goes to the next index and wraps from the last scene, 3, to 1 and not to 0, so the
    // start-up scene is not shown again. Restart stays on the same index.
    const Case cases[] = {{1, false, 2}, {2, false, 3}, {3, false, 1}, {0, false, 1}, {2, true, 2}};
    for (const Case& c : cases) {
        Load(c.From);
        // Kept across the scene change on purpose: the reference turns empty when its manager is
        // destroyed, which is tested below.
        engine::Ref<LevelManager> before = Manager();
        // Moves away from the initial state, so that finding Start afterwards points to a new
        // machine and not to the old one carried over.
        before->GetStateMachine()->ChangeState(GenericGameState::Playing);
        if (c.Restart) {
            before->Restart();
        } else {
            before->Clear();
        }
        runtime.Step(0.016f);
        EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), c.Expected) << c.From;
        // The old manager went with its scene; the new one starts again at Start.
        EXPECT_FALSE(before) << c.From;
        ASSERT_TRUE(Manager()) << c.From;
        EXPECT_EQ(Manager()->GetStateMachine()->GetCurrentState(), GenericGameState::Start) << c.From;
    }
}

// No scene from the list is loaded, so the active index is -1 and the one after it is 0, the
// start-up scene.
TEST_F(GameManagerTest, ClearOutsideTheBuildListLoadsTheFirstScene) {
    ASSERT_EQ(engine::Scenes::ActiveBuildIndex(), -1);
    engine::CreateObject("manager").AddComponent<LevelManager>().Clear();
    runtime.Step(0.016f);
    EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), 0);
}

TEST_F(GameManagerTest, TheCreationStepMakesTheMachineThroughTheOverride) {
    auto& object = engine::CreateObject("manager");
    // On an inactive object the creation step is held back until activation. This lets the test
    // see the manager before it has a machine.
    object.SetActive(false);
    auto& manager = object.AddComponent<LevelManager>();
    EXPECT_EQ(manager.GetStateMachine(), nullptr);
    EXPECT_EQ(manager.MachinesMade, 0);
    object.SetActive(true);
    EXPECT_EQ(manager.MachinesMade, 1);
    ASSERT_NE(manager.GetStateMachine(), nullptr);
    EXPECT_EQ(manager.GetStateMachine()->GetCurrentState(), GenericGameState::Start);
}

// A frame of 0.04 s holds two fixed steps of 0.02 s, so the fixed pair appears twice before the
// single update and late update. Within each phase the state's event comes before the subclass's
// own step.
TEST_F(GameManagerTest, TheFrameLoopPumpsTheCurrentStateThenRunsTheSubclasssSteps) {
    auto& manager = engine::CreateObject("manager").AddComponent<LevelManager>();
    std::vector<std::string> events;
    GameSystem::State& playing = manager.GetStateMachine()->GetState(GenericGameState::Playing);
    playing.OnFixedUpdate.Subscribe([&](engine::rx::Unit) { events.push_back("fixed"); });
    playing.OnUpdate.Subscribe([&](engine::rx::Unit) { events.push_back("update"); });
    playing.OnLateUpdate.Subscribe([&](engine::rx::Unit) { events.push_back("late"); });
    runtime.Step(0.02f);
    EXPECT_TRUE(events.empty());  // Start is current
    manager.GetStateMachine()->ChangeState(GenericGameState::Playing);
    // Set only now, so that the manager's own steps from the first frame are not in the list.
    manager.Steps = &events;
    runtime.Step(0.04f);
    EXPECT_EQ(events, (std::vector<std::string>{"fixed", "own fixed", "fixed", "own fixed", "update",
                                                "own update", "late", "own late"}));
    // The list is local to this test while the manager lives on with the fixture's runtime, so the
    // pointer is cleared before the list goes away.
    manager.Steps = nullptr;
}

// Three frames run but only one error is logged, so the missing machine does not fill the log
// frame after frame. The capture starts before the component is added, so a report from the
// creation step would be counted as well.
TEST_F(GameManagerTest, AManagerWithoutAMachineReportsItOnceAndPumpsNothing) {
    engine::LogCapture log;
    auto& manager = engine::CreateObject("careless").AddComponent<CarelessManager>();
    runtime.StepFrames(3, 0.02f);
    EXPECT_EQ(manager.GetStateMachine(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("careless"), std::string::npos);
}

}  // namespace
