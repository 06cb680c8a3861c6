/*
 * Drives the runtime by hand, one Step at a time, and checks the order of component steps, the
 * time rules, fault handling, destruction and scene loading. Recorder components append their tag
 * and step to a shared event list, which the tests compare with the expected sequence. Scenes are
 * described by builder functions in a build list; LoadScene only makes a request, and the next
 * Step carries it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

// Shared by the recorders of a test and global, so it outlives the runtime of one test; SetUp
// empties it before the next.
std::vector<std::string> g_events;

class Recorder : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Recorder)
    std::string Tag = "r";

protected:
    void OnCreate() override { g_events.push_back(Tag + ".create"); }
    void OnStart() override { g_events.push_back(Tag + ".start"); }
    void OnFrame() override { g_events.push_back(Tag + ".frame"); }
    void OnPhysicsStep() override { g_events.push_back(Tag + ".physics"); }
    void OnLateFrame() override { g_events.push_back(Tag + ".late"); }
};

// Stands for a faulty component: its exception must not escape from Step.
class Thrower : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Thrower)

protected:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

// A fresh runtime for each test. CreateObject and the other free functions take no runtime
// argument, so this one must be alive when they are called.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    engine::Runtime runtime;
};

TEST_F(FrameLoopTest, StepsRunInFrameOrderAndPhysicsFollowsTheFixedStep) {
    auto& recorder = engine::CreateObject("a").AddComponent<Recorder>();
    EXPECT_EQ(g_events, std::vector<std::string>{"r.create"});  // creation runs inside AddComponent
    (void)recorder;
    // Start is held back until the first step, unlike creation. 0.02 seconds is exactly one fixed
    // step, so physics runs once, ahead of the frame steps.
    runtime.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.start", "r.physics", "r.frame", "r.late"}));
    g_events.clear();
    runtime.Step(0.01f);  // below one fixed step: no physics step this frame
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.frame", "r.late"}));
    g_events.clear();
    runtime.Step(0.05f);  // 0.06 accumulated: three fixed steps
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.physics"), 3);
}

// The cap comes before the scale: 1 second is cut to 1/3, then halved to 1/6. Scaling first would
// give 0.5, which the cap would turn into 1/3.
TEST_F(FrameLoopTest, DeltaIsCappedAndScaled) {
    runtime.SetTimeScale(0.5f);
    runtime.Step(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 6.0f);
}

TEST_F(FrameLoopTest, AFaultIsLoggedWithTheObjectNameAndTheLoopGoesOn) {
    engine::LogCapture log;
    engine::CreateObject("faulty").AddComponent<Thrower>();
    // Created after the faulty object, so its frame event shows that the loop went on past the
    // exception.
    engine::CreateObject("fine").AddComponent<Recorder>();
    runtime.Step(0.016f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("faulty"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "r.frame"), g_events.end());
}

// Destroying the parent also takes the child and its component, so a reference held to the child's
// recorder goes absent although only the parent was passed to Destroy.
TEST_F(FrameLoopTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsGoAbsentAtOnce) {
    auto& object = engine::CreateObject("doomed");
    auto& child = engine::CreateObject("child");
    child.GetTransform().SetParent(&object.GetTransform());
    engine::Ref<Recorder> recorder = child.AddComponent<Recorder>();
    engine::Ref<engine::SceneObject> ref = object;
    engine::Destroy(object);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recorder);
    // Access through an absent reference throws rather than reaching the component, even though
    // the frame has not ended yet.
    EXPECT_THROW(recorder->Tag = "x", engine::MissingReferenceError);
    runtime.Step(0.016f);
    EXPECT_TRUE(runtime.ActiveScene().Objects().empty());
}

TEST_F(FrameLoopTest, SceneLoadHappensNextFrameAndTheLastRequestWins) {
    std::vector<engine::SceneSource> scenes;
    scenes.reserve(3);
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the builder runs during a later Step, when the
        // loop variable is gone.
        scenes.push_back({"scene" + std::to_string(i), [i](engine::Scene& s) {
                              s.CreateObject("o" + std::to_string(i)).AddComponent<Recorder>().Tag =
                                  "s" + std::to_string(i);
                          }});
    }
    runtime.SetBuildList(scenes);
    runtime.LoadScene(1);
    runtime.LoadScene(2);
    // The scene a runtime begins with is not from the build list, and the two requests have not
    // changed it yet.
    EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), -1);
    runtime.Step(0.016f);
    EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), 2);
    // The tag is set after AddComponent returns, yet the creation event carries it: while a scene
    // is being built, creation steps wait until the builder is done. Scene 1 left no event, so its
    // request was replaced.
    EXPECT_EQ(g_events.front(), "s2.create");
    EXPECT_EQ(engine::FindAll<Recorder>().size(), 1u);
}

TEST_F(FrameLoopTest, AllCreationStepsOfASceneRunBeforeAnyStartStep) {
    runtime.SetBuildList({{"level", [](engine::Scene& s) {
                               s.CreateObject("a").AddComponent<Recorder>().Tag = "a";
                               s.CreateObject("b").AddComponent<Recorder>().Tag = "b";
                           }}});
    runtime.LoadScene(0);
    runtime.Step(0.016f);
    // Creation goes through the whole scene first, so a start step can rely on other objects
    // having been created. Interleaving would give a.create, a.start, b.create.
    EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 4),
              (std::vector<std::string>{"a.create", "b.create", "a.start", "b.start"}));
}

// The builder fails after it has already added an object. Since creation steps wait for the
// builder to finish, the half-built recorder leaves no event, and the old scene is given up only
// for a complete new one.
TEST_F(FrameLoopTest, ARefusedSceneLeavesTheRunningSceneAsItWas) {
    engine::LogCapture log;
    runtime.SetBuildList({{"bad", [](engine::Scene& s) {
                               s.CreateObject("half").AddComponent<Recorder>();
                               throw std::runtime_error("bad.json: /objects/0: unknown type");
                           }}});
    auto& kept = engine::CreateObject("running");
    runtime.LoadScene(0);
    runtime.Step(0.016f);
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_TRUE(g_events.empty() || g_events.front() != "r.create");
    // The load fault is logged with the exception's text and does not leave Step.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("bad.json"), std::string::npos);
}

}  // namespace
