/*
 * Drives the input service through whole frames and compares the pointer events that its listeners
 * report. Raycasters are asked by priority and may consume a press, while handlers get the event
 * after them whatever they answered. Taps, presses and submitted events are queued first and
 * delivered when the runtime steps, so every test connects its listeners, queues input, steps and
 * then compares. Most tests write to one global event list, which the stage empties when it is
 * constructed.
 */
#include "engine/input/InputService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The listeners and the frame marker append here in the order they run, so one comparison checks
// both which calls happened and their order.
std::vector<std::string> g_events;

// The phase is used as an array index, so this relies on down, move and up having the values 0, 1
// and 2.
const char* PhaseName(PointerPhase phase) {
    const char* names[] = {"down", "move", "up"};
    return names[int(phase)];
}

// Leaves a mark when components get their frame call, which shows whether a pointer event came
// before or after it.
class FrameMarker : public Component {
public:
    ENGINE_OBJECT_TYPE(FrameMarker)

protected:
    void OnFrame() override { g_events.push_back("frame"); }
};

const Vector2 kCentre{540, 960};  // the default 1080 x 1920 screen

// A runtime whose raycasters and handlers write what they see into g_events; one per test case.
class Stage {
public:
    Stage() { g_events.clear(); }

    InputService& Input() { return InputService::Current(); }

    // A raycaster named `name` that consumes presses when `consumes` says so.
    void Raycaster(const std::string& name, int priority, bool consumes = false) {
        // The connection is stored because dropping it would end the listener at once. The name
        // and the flag are captured by value since the lambda outlives this call.
        _connections.push_back(Input().AddRaycaster(priority, [name, consumes](const PointerEvent& e) {
            g_events.push_back(name + "." + PhaseName(e.Phase));
            return consumes;
        }));
    }
    void Handler(const std::string& name) {
        _connections.push_back(Input().AddPointerHandler(
            [name](const PointerEvent& e) { g_events.push_back(name + "." + PhaseName(e.Phase)); }));
    }

    // The runtime is declared before the connections, so it is built first and destroyed last; the
    // connections end while it still exists.
    engine::Runtime Loop;
    std::vector<Connection> _connections;
};

TEST(InputServiceTest, APressGoesToTheRaycastersByPriorityUntilOneConsumesIt) {
    struct Case {
        const char* Name;
        // An empty optional equals no index, so in that case every raycaster returns false.
        std::optional<int> Consumer;  // which raycaster (by index below) consumes presses
        std::vector<std::string> Expected;
    };
    // Consuming stops only the press. With "ui" consuming, the other three raycasters miss the
    // down but still get the up, and the "trace" handler gets both.
    const Case cases[] = {
        {"nobody consumes",
         std::nullopt,
         {"ui.down", "shapes.down", "late.down", "low.down", "trace.down", "ui.up", "shapes.up", "late.up",
          "low.up", "trace.up"}},
        {"the highest consumes",
         0,
         {"ui.down", "trace.down", "ui.up", "shapes.up", "late.up", "low.up", "trace.up"}},
        // Equal priorities: the one added first is asked first.
        {"an equal one added first consumes",
         1,
         {"ui.down", "shapes.down", "trace.down", "ui.up", "shapes.up", "late.up", "low.up", "trace.up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stage stage;
        // Added out of priority order on purpose.
        stage.Raycaster("low", 10, false);
        // Added second, yet expected last in every phase, because handlers run after all
        // raycasters.
        stage.Handler("trace");
        stage.Raycaster("shapes", RaycastPriority::Physics, c.Consumer == 1);
        stage.Raycaster("ui", RaycastPriority::UserInterface, c.Consumer == 0);
        stage.Raycaster("late", RaycastPriority::Physics, false);
        stage.Input().TapAt(kCentre);
        // The first frame delivers the press and the second the release.
        stage.Loop.StepFrames(2, 0.02f);
        EXPECT_EQ(g_events, c.Expected);
    }
}

TEST(InputServiceTest, ATapPressesBeforeTheFrameStepsAndReleasesTheNextFrame) {
    Stage stage;
    CreateObject("marker").AddComponent<FrameMarker>();
    stage.Raycaster("shapes", RaycastPriority::Physics, true);
    stage.Handler("handler");
    stage.Input().TapAt(kCentre);
    stage.Loop.StepFrames(3, 0.02f);
    // The first frame gives both presses and then the component's frame call, the second both
    // releases and then its frame call. The third has no pointer events left.
    EXPECT_EQ(g_events, (std::vector<std::string>{"shapes.down", "handler.down", "frame", "shapes.up",
                                                  "handler.up", "frame", "frame"}));
    EXPECT_FALSE(stage.Input().IsPointerDown());
}

TEST(InputServiceTest, WithMultiTouchOffASecondPointerIsNotReported) {
    struct Step {
        PointerPhase Phase;
        int Pointer;
    };
    // With multi-touch off, pointer 2 goes down while 1 is held, so its down, move and up are all
    // dropped. Once 1 is up, pointer 2 can press and is reported. The repeated down at the end is
    // dropped in both modes, as that pointer is already down.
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
        std::vector<std::string> reported, raycast;
        const Connection handler = stage.Input().AddPointerHandler([&](const PointerEvent& e) {
            reported.push_back(PhaseName(e.Phase) + std::to_string(e.PointerId));
        });
        const Connection raycaster = stage.Input().AddRaycaster(0, [&](const PointerEvent& e) {
            raycast.push_back(PhaseName(e.Phase) + std::to_string(e.PointerId));
            return false;
        });
        for (const Step& step : script)
            stage.Input().Submit({step.Phase, kCentre, step.Pointer});
        // One step delivers all the submitted events in the order they were queued.
        stage.Loop.Step(0.02f);
        EXPECT_EQ(reported, c.Reported);
        // This raycaster never consumes, so it must see exactly what the handler sees; the
        // filtering happens before either is called.
        EXPECT_EQ(raycast, c.Reported);
    }
}

TEST(InputServiceTest, AFaultingRaycasterOrHandlerIsLoggedAndTheRestStillRun) {
    Stage stage;
    LogCapture log;
    const Connection faulty = stage.Input().AddRaycaster(
        RaycastPriority::UserInterface,
        [](const PointerEvent&) -> bool { throw std::runtime_error("raycaster failed"); });
    stage.Raycaster("shapes", RaycastPriority::Physics, true);
    const Connection failing = stage.Input().AddPointerHandler(
        [](const PointerEvent&) { throw std::runtime_error("handler failed"); });
    stage.Handler("handler");
    stage.Input().PressAt(kCentre);
    stage.Loop.Step(0.02f);
    // The throwing raycaster did not consume the press.
    EXPECT_EQ(g_events, (std::vector<std::string>{"shapes.down", "handler.down"}));
    // The errors come in call order, the raycaster's before the handler's, with one entry for each
    // throw.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("raycaster failed"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("handler failed"), std::string::npos);
}

TEST(InputServiceTest, ADroppedConnectionEndsItsListenerAndOnesAddedMeanwhileWaitForTheNextEvent) {
    Stage stage;
    Connection added;
    Connection self;
    // The connection is declared before it is assigned so that the lambda can capture it by
    // reference and disconnect itself while it runs.
    self = stage.Input().AddRaycaster(RaycastPriority::UserInterface, [&](const PointerEvent& e) {
        g_events.push_back(std::string("once.") + PhaseName(e.Phase));
        self.Disconnect();  // from inside its own call
        // Its higher priority does not bring it into the press being delivered; it is first called
        // for the release.
        added = stage.Input().AddRaycaster(RaycastPriority::UserInterface + 1, [](const PointerEvent& e) {
            g_events.push_back(std::string("added.") + PhaseName(e.Phase));
            return false;
        });
        return false;
    });
    {
        // The connection dies at the end of this block, before the tap, so "dropped" must not
        // appear in the events.
        Connection dropped =
            stage.Input().AddPointerHandler([](const PointerEvent&) { g_events.push_back("dropped"); });
    }
    stage.Input().TapAt(kCentre);
    stage.Loop.StepFrames(2, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"once.down", "added.up"}));
    EXPECT_FALSE(self.Connected());
    EXPECT_TRUE(added.Connected());
}

TEST(InputServiceTest, TapAtWorldPointNeedsAMainCamera) {
    Stage stage;
    SceneObject& camera = CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    std::vector<Vector2> pressed;
    const Connection handler = stage.Input().AddPointerHandler([&](const PointerEvent& e) {
        if (e.Phase == PointerPhase::Down)
            pressed.push_back(e.Position);
    });
    // The point lies straight ahead of the camera, which was left at its default placement, so it
    // has to map to the centre of the screen, (540, 960).
    stage.Input().TapAtWorldPoint({0, 0, 8});
    stage.Loop.Step(0.02f);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_NEAR(pressed[0].x, kCentre.x, 1e-3f);
    EXPECT_NEAR(pressed[0].y, kCentre.y, 1e-3f);

    Destroy(camera);
    stage.Loop.Step(0.02f);
    // The camera is looked up when the tap is requested, so the error comes from this call and not
    // from a later frame.
    EXPECT_THROW(stage.Input().TapAtWorldPoint({0, 0, 8}), MissingReferenceError);
}

}  // namespace
}  // namespace engine
