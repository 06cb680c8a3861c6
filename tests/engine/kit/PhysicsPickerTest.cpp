/*
 * Runs simulated presses through the input service and checks which box shapes in front of the
 * main camera receive them. Each case builds its own stage, places boxes along the camera's axis
 * and queues a press or a tap; nothing is delivered until the loop is stepped. The receivers,
 * signal listeners and raycasters append to one shared list of strings, so a single comparison
 * proves who was called, in what order and how often.
 */
#include "engine/kit/PhysicsPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"
#include "engine/physics/HitShape.h"

namespace engine {
namespace {

// Shared by all cases of this file; the constructor of Stage empties it, so a case must build its
// stage before it expects anything here.
std::vector<std::string> g_events;

// Records the pointer-downs of its object, so order and counts show.
class PressRecorder : public Component {
public:
    ENGINE_OBJECT_TYPE(PressRecorder)
    std::string Label;
    bool Throws = false;

protected:
    // The event is recorded before the throw, so a receiver that fails still shows up in the list
    // as having been called.
    void OnShapePointerDown() override {
        g_events.push_back(Label + ".down");
        if (Throws)
            throw std::runtime_error("press failed");
    }
};

const Vector2 kCentre{540, 960};  // the default 1080 x 1920 screen

// A runtime with a main camera at the origin looking along +Z; one per test case.
class Stage {
public:
    // The runtime is a member and so is already constructed when this body creates the camera
    // object.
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
        // Labels are the name plus the index, so Box("back", 10, 2) yields "back0" and "back1" in
        // the order the components are added.
        for (int i = 0; i < recorders; ++i) {
            object.AddComponent<PressRecorder>().Label = name + std::to_string(i);
        }
        return object.AddComponent<BoxHitShape>();
    }

    InputService& Input() { return InputService::Current(); }

    engine::Runtime Loop;
};

TEST(PhysicsPickerTest, APressReachesEveryComponentOfTheClosestEligibleShapeOnce) {
    enum class Front { None, Active, Trigger, Disabled };
    struct Case {
        Front FrontShape;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {{Front::None, {"back0.down", "back1.down"}},
                          {Front::Active, {"front0.down"}},
                          {Front::Trigger, {"back0.down", "back1.down"}},
                          {Front::Disabled, {"back0.down", "back1.down"}}};
    // The front box at depth 5 is nearer than the back one at 10, so it takes the press only when
    // it is enabled and not a trigger; otherwise the press goes through to both recorders of the
    // back box.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.FrontShape));
        Stage stage;
        stage.Box("back", 10, 2);
        if (c.FrontShape != Front::None) {
            BoxHitShape& front = stage.Box("front", 5);
            front.SetTrigger(c.FrontShape == Front::Trigger);
            front.SetEnabled(c.FrontShape != Front::Disabled);
        }
        stage.Input().PressAt(kCentre);
        stage.Loop.StepFrames(3, 0.02f);  // held down: still one press
        EXPECT_EQ(g_events, c.Expected);
    }
}

TEST(PhysicsPickerTest, APickedPressIsConsumedAndAnnouncedAMissPassesOn) {
    Stage stage;
    stage.Box("screw", 5);
    const Connection pressed = PhysicsPicker::Current().ShapePressed.Connect(
        [](SceneObject& object) { g_events.push_back("pressed " + object.Name()); });
    // This raycaster sits just under the physics priority and returns false, so it consumes
    // nothing itself. Its entry is therefore missing exactly when the picker has consumed the
    // press, while the pointer handler hears the press in both halves of the case.
    const Connection below =
        stage.Input().AddRaycaster(RaycastPriority::Physics - 1, [](const PointerEvent& e) {
            if (e.Phase == PointerPhase::Down)
                g_events.push_back("below.down");
            return false;
        });
    const Connection handler = stage.Input().AddPointerHandler([](const PointerEvent& e) {
        if (e.Phase == PointerPhase::Down)
            g_events.push_back("handler.down");
    });
    stage.Input().TapAt(kCentre);
    stage.Loop.StepFrames(2, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"screw0.down", "pressed screw", "handler.down"}));

    g_events.clear();
    stage.Input().TapAt({10, 10});  // beside the box
    stage.Loop.StepFrames(2, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"below.down", "handler.down"}));
}

TEST(PhysicsPickerTest, AHigherRaycasterThatConsumesThePressKeepsItFromTheShape) {
    Stage stage;
    stage.Box("screw", 5);
    // Returning true on the down phase consumes the press before it gets to the physics priority.
    const Connection ui = stage.Input().AddRaycaster(
        RaycastPriority::UserInterface, [](const PointerEvent& e) { return e.Phase == PointerPhase::Down; });
    stage.Input().TapAt(kCentre);
    stage.Loop.StepFrames(2, 0.02f);
    EXPECT_TRUE(g_events.empty());
}

TEST(PhysicsPickerTest, AFaultingReceiverIsLoggedAndTheOthersStillRun) {
    Stage stage;
    LogCapture log;
    stage.Box("screw", 5, 2);
    // Only one of the two recorders throws; the expected list still holds both, and the exception
    // text must end up in the one logged error.
    FindFirst<PressRecorder>()->Throws = true;
    stage.Input().PressAt(kCentre);
    stage.Loop.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"screw0.down", "screw1.down"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("press failed"), std::string::npos);
}

TEST(PhysicsPickerTest, TapAtWorldPointHitsWhatTheMainCameraSeesThere) {
    Stage stage;
    BoxHitShape& box = stage.Box("screw", 8);
    // Moved off the camera's axis, the unit box spans x from 1 to 2 and y from -2.5 to -1.5. A tap
    // at the screen's centre would miss it, so the world point has to be projected correctly.
    box.Owner().GetTransform().SetPosition({1.5f, -2, 8});
    stage.Input().TapAtWorldPoint({1.5f, -2, 8});
    stage.Loop.Step(0.02f);
    EXPECT_EQ(g_events, std::vector<std::string>{"screw0.down"});
}

}  // namespace
}  // namespace engine
