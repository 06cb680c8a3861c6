/*
 * Checks that ApplicationHandler passes pause, focus and quit notifications on to its static
 * events, once for each living handler. The fixture loads a scene that creates one handler, and
 * SendAll sends a fixed sequence of five notifications. The events belong to the class and not to
 * a handler, so subscribers stay through scene loads and have to be cleared after each test.
 */
#include "sdk-management/SDKLoadScene/ApplicationHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

namespace {

class ApplicationHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the first scene creates a handler. The second is empty, so handlers found after
        // loading it must have outlived their own scene.
        _runtime.SetBuildList(
            {{"first",
              [](engine::Scene& scene) { scene.CreateObject("relay").AddComponent<ApplicationHandler>(); }},
             {"second", [](engine::Scene&) {}}});
        _runtime.LoadScene(0);
        _runtime.Step(0.016f);
    }
    // The subscribers capture a local vector by reference. Left in the static events, they would
    // be called by a later test after that vector is gone.
    void TearDown() override {
        ApplicationHandler::ApplicationPause.Clear();
        ApplicationHandler::ApplicationFocus.Clear();
        ApplicationHandler::ApplicationQuit.Clear();
    }
    void SendAll() {
        _runtime.SendApplicationPause(true);
        _runtime.SendApplicationFocus(false);
        _runtime.SendApplicationPause(false);
        _runtime.SendApplicationFocus(true);
        _runtime.SendApplicationQuit();
    }

    engine::Runtime _runtime;
};

TEST_F(ApplicationHandlerTest, WithoutSubscribersNotificationsAreIgnored) {
    engine::LogCapture log;
    SendAll();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ApplicationHandlerTest, EveryHandlerRelaysToEverySubscriberAcrossSceneLoads) {
    std::vector<std::string> heard;
    ApplicationHandler::ApplicationPause.Add(
        [&](bool p) { heard.push_back(std::string("1 pause ") + engine::ToText(p)); });
    ApplicationHandler::ApplicationPause.Add(
        [&](bool p) { heard.push_back(std::string("2 pause ") + engine::ToText(p)); });
    ApplicationHandler::ApplicationFocus.Add(
        [&](bool f) { heard.push_back(std::string("1 focus ") + engine::ToText(f)); });
    ApplicationHandler::ApplicationQuit.Add([&] { heard.push_back("1 quit"); });

    // The start-up scene loaded a second time: its new handler joins the kept one.
    _runtime.LoadScene(0);
    _runtime.Step(0.016f);
    _runtime.LoadScene(1);
    _runtime.Step(0.016f);
    // This stops the test on failure, since the expected list below holds for exactly two
    // handlers.
    ASSERT_EQ(engine::FindAll<ApplicationHandler>().size(), 2u) << "both survive the scene loads";

    SendAll();
    // One handler calls all its subscribers before the next handler starts, so a pause reads 1, 2,
    // 1, 2 and not 1, 1, 2, 2. Two pauses give 2 x 4 lines, two focus changes 2 x 2 and the quit
    // 2, which makes 14.
    const std::vector<std::string> expected = {
        "1 pause True",  "2 pause True",  "1 pause True",  "2 pause True",  "1 focus False",
        "1 focus False", "1 pause False", "2 pause False", "1 pause False", "2 pause False",
        "1 focus True",  "1 focus True",  "1 quit",        "1 quit",
    };
    EXPECT_EQ(heard, expected);
}

}  // namespace
