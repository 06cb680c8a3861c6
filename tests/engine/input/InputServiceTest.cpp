#include "engine/input/InputService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"

namespace engine {
namespace {

std::vector<std::string> g_events;

// Records the frame steps and pointer-downs of its object, so order and counts show.
class PressRecorder : public Component {
public:
    ENGINE_OBJECT_TYPE(PressRecorder)
    std::string Label;
    bool Throws = false;

protected:
    void OnShapePointerDown() override {
        g_events.push_back(Label + ".down");
        if (Throws)
            throw std::runtime_error("press failed");
    }
};

class FrameMarker : public Component {
public:
    ENGINE_OBJECT_TYPE(FrameMarker)

protected:
    void OnFrame() override { g_events.push_back("frame"); }
};

const Vector2 kCentre{540, 960};  // the default 1080 x 1920 screen

// A runtime with a main camera at the origin looking along +Z; one per test case.
class Stage {
public:
    Stage() {
        g_events.clear();
        SceneObject& camera = CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    }

    // A unit box on the camera's axis at depth z, with recorders named after `name`.
    BoxHitShape& Box(const std::string& name, float z, int recorders = 1) {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition({0, 0, z});
        for (int i = 0; i < recorders; ++i) {
            object.AddComponent<PressRecorder>().Label = name + std::to_string(i);
        }
        return object.AddComponent<BoxHitShape>();
    }

    InputService& Input() { return InputService::Current(); }

    engine::Runtime Loop;
};

TEST(InputServiceTest, APressReachesEveryComponentOfTheClosestEligibleShapeOnce) {
    enum class Front { None, Active, Trigger, Disabled };
    struct Case {
        Front FrontShape;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {{Front::None, {"back0.down", "back1.down"}},
                          {Front::Active, {"front0.down"}},
                          {Front::Trigger, {"back0.down", "back1.down"}},
                          {Front::Disabled, {"back0.down", "back1.down"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.FrontShape));
        Stage stage;
        stage.Box("back", 10, 2);
        if (c.FrontShape != Front::None) {
            BoxHitShape& front = stage.Box("front", 5);
            front.IsTrigger = c.FrontShape == Front::Trigger;
            front.SetEnabled(c.FrontShape != Front::Disabled);
        }
        stage.Input().PressAt(kCentre);
        stage.Loop.StepFrames(3, 0.02f);  // held down: still one press
        EXPECT_EQ(g_events, c.Expected);
    }
}

TEST(InputServiceTest, ATapPressesBeforeTheFrameStepsAndReleasesTheNextFrame) {
    Stage stage;
    stage.Box("screw", 5);
    CreateObject("marker").AddComponent<FrameMarker>();
    auto handler = stage.Input().AddPointerHandler([](const PointerEvent& e) {
        const char* phase = e.Phase == PointerPhase::Down ? "handler.down" : "handler.up";
        g_events.push_back(std::string(phase) + (e.Shape ? " on " + e.Shape->Owner().Name() : ""));
    });
    stage.Input().TapAt(kCentre);
    stage.Loop.StepFrames(3, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"screw0.down", "handler.down on screw", "frame",
                                                  "handler.up", "frame", "frame"}));
    EXPECT_FALSE(stage.Input().IsPointerDown());

    g_events.clear();
    stage.Input().TapAt({10, 10});  // beside the box: the handlers still see it
    stage.Loop.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"handler.down", "frame"}));
}

TEST(InputServiceTest, WithMultiTouchOffASecondPointerIsNotReported) {
    struct Step {
        PointerPhase Phase;
        int Pointer;
    };
    const Step script[] = {{PointerPhase::Down, 1}, {PointerPhase::Down, 2}, {PointerPhase::Move, 2},
                           {PointerPhase::Up, 2},   {PointerPhase::Move, 1}, {PointerPhase::Up, 1},
                           {PointerPhase::Down, 2}, {PointerPhase::Down, 2}};
    struct Case {
        bool MultiTouch;
        std::vector<std::string> Reported;
    };
    const Case cases[] = {{false, {"down1", "move1", "up1", "down2"}},
                          {true, {"down1", "down2", "move2", "up2", "move1", "up1", "down2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MultiTouch);
        Stage stage;
        stage.Loop.SetMultiTouchEnabled(c.MultiTouch);
        std::vector<std::string> reported;
        auto handler = stage.Input().AddPointerHandler([&](const PointerEvent& e) {
            const char* names[] = {"down", "move", "up"};
            reported.push_back(names[int(e.Phase)] + std::to_string(e.PointerId));
        });
        for (const Step& step : script)
            stage.Input().Submit({step.Phase, kCentre, step.Pointer, {}});
        stage.Loop.Step(0.02f);
        EXPECT_EQ(reported, c.Reported);
    }
}

TEST(InputServiceTest, AFaultingReceiverOrHandlerIsLoggedAndTheRestStillRun) {
    Stage stage;
    LogCapture log;
    stage.Box("screw", 5, 2);
    FindFirst<PressRecorder>()->Throws = true;
    int handled = 0;
    auto failing = stage.Input().AddPointerHandler(
        [](const PointerEvent&) { throw std::runtime_error("handler failed"); });
    auto counting = stage.Input().AddPointerHandler([&](const PointerEvent&) { ++handled; });
    stage.Input().PressAt(kCentre);
    stage.Loop.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"screw0.down", "screw1.down"}));
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("press failed"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("handler failed"), std::string::npos);
}

TEST(InputServiceTest, TapAtWorldPointHitsWhatTheMainCameraSeesThere) {
    Stage stage;
    BoxHitShape& box = stage.Box("screw", 8);
    box.Owner().GetTransform().SetPosition({1.5f, -2, 8});
    stage.Input().TapAtWorldPoint({1.5f, -2, 8});
    stage.Loop.Step(0.02f);
    EXPECT_EQ(g_events, std::vector<std::string>{"screw0.down"});

    Destroy(FindFirst<Camera>()->Owner());
    stage.Loop.Step(0.02f);
    EXPECT_THROW(stage.Input().TapAtWorldPoint({0, 0, 8}), MissingReferenceError);
}

}  // namespace
}  // namespace engine
