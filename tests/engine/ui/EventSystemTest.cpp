/*
 * Checks which object receives a press, drag, release or click when pointer input reaches the UI.
 * Each test builds elements on a shared stage, feeds taps or raw pointer input, and steps the
 * runtime where it sends raw input itself. Handlers write "object.event" entries into one global
 * list, so a single comparison covers who was called, how often and in what order. The tests also
 * cover what lets a point through to the element behind, and what becomes of input that the UI
 * doesn't take.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStage.h"

namespace engine {
namespace {

using testing::UIStage;

// Shared by the handler components and by the picker lambda further down. It outlives each test,
// so the fixture's constructor empties it.
std::vector<std::string> g_events;

// Records every UI event it gets, by its object's name.
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    ENGINE_OBJECT_TYPE(EventRecorder)
    bool ThrowOnDown = false;

    void OnPointerDown(const UIPointerEvent&) override {
        // Noted before the throw, so the list shows that the handler was reached even when it
        // fails.
        Note("down");
        if (ThrowOnDown)
            throw std::runtime_error("down failed");
    }
    void OnPointerUp(const UIPointerEvent&) override { Note("up"); }
    void OnPointerClick(const UIPointerEvent&) override { Note("click"); }
    void OnBeginDrag(const UIPointerEvent&) override { Note("begin"); }
    void OnDrag(const UIPointerEvent& e) override {
        // The position and the delta are cut to whole numbers, so a move from x = 50 to x = 250
        // reads "drag 250 d200".
        Note("drag " + std::to_string(int(e.Position.x)) + " d" + std::to_string(int(e.Delta.x)));
    }
    void OnEndDrag(const UIPointerEvent&) override { Note("end"); }

private:
    void Note(const std::string& what) { g_events.push_back(Owner().Name() + "." + what); }
};

// Only a click handler: the press target falls back to it.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    ENGINE_OBJECT_TYPE(ClickOnly)
    void OnPointerClick(const UIPointerEvent&) override { g_events.push_back(Owner().Name() + ".click"); }
};

// A graphic whose raycast filter lets points through on its left half.
class LeftHalfOpen : public Image {
public:
    ENGINE_OBJECT_TYPE(LeftHalfOpen)
    bool IsRaycastLocationValid(Vector2 point, Ref<Camera>) override { return point.x >= 50; }
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() { g_events.clear(); }
    UIStage stage;
};

// Three elements cover the same square. The icon is in front and has an Image but no handler; its
// parent has the handler but no Image. The hit and the handler can therefore be on different
// objects, with the search for a handler going from the hit graphic towards the root.
TEST_F(EventSystemTest, TheTopmostTargetTakesThePressAndHandlersAreFoundUpTheHierarchy) {
    SceneObject& back = stage.Element("Back", {0, 0}, {100, 100});
    back.AddComponent<Image>();
    back.AddComponent<EventRecorder>();
    SceneObject& panel = stage.Element("Panel", {0, 0}, {100, 100});
    panel.AddComponent<EventRecorder>();
    SceneObject& icon = stage.Element("Icon", {0, 0}, {100, 100}, &panel.GetTransform());
    icon.AddComponent<Image>();  // no handler of its own: the panel above gets the events

    stage.Tap({50, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Panel.down", "Panel.up", "Panel.click"}));

    g_events.clear();
    // With the icon no longer a target, nothing under the panel can be hit, since the panel has no
    // graphic itself. The press falls to the element behind it.
    icon.GetComponent<Image>()->SetRaycastTarget(false);
    stage.Tap({50, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Back.down", "Back.up", "Back.click"}))
        << "a graphic that is no raycast target lets the press through";

    g_events.clear();
    stage.Tap({150, 50});
    EXPECT_TRUE(g_events.empty()) << "outside every rectangle";
}

// The release belongs to the object that took the press, so B hears nothing even with the pointer
// above it. A click needs the release to be over the press target again.
TEST_F(EventSystemTest, AReleaseAwayFromThePressTargetGivesUpButNoClick) {
    SceneObject& a = stage.Element("A", {0, 0}, {100, 100});
    a.AddComponent<Image>();
    a.AddComponent<EventRecorder>();
    SceneObject& b = stage.Element("B", {200, 0}, {100, 100});
    b.AddComponent<Image>();
    b.AddComponent<EventRecorder>();

    InputService& input = InputService::Current();
    input.PressAt({50, 50});
    // The press and the release fall in separate steps here, so the press target has to be
    // remembered from one frame to the next. No move is sent, and the expected list has no drag
    // entries.
    stage.runtime.Step(0.02f);
    input.ReleaseAt({250, 50});
    stage.runtime.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.up"}));

    g_events.clear();
    // All three inputs are queued before one step and must be handled in order within it. Leaving
    // A and coming back still counts as a click, and the end of the drag comes after the up and
    // the click.
    input.PressAt({50, 50});
    input.MoveTo({250, 50});
    input.ReleaseAt({60, 50});  // back over A
    stage.runtime.Step(0.02f);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"A.down", "A.begin", "A.drag 250 d200", "A.up", "A.click", "A.end"}));
}

// The component takes no down or up events, so the click is the only entry a full tap may leave.
TEST_F(EventSystemTest, ThePressTargetIsTheClickHandlerWhenNoDownHandlerIsAbove) {
    SceneObject& guard = stage.Element("Guard", {0, 0}, {100, 100});
    guard.AddComponent<Image>();
    guard.AddComponent<ClickOnly>();
    stage.Tap({10, 10});
    EXPECT_EQ(g_events, std::vector<std::string>{"Guard.click"});
}

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndEachPointerHasItsOwnPress) {
    SceneObject& pad = stage.Element("Pad", {0, 0}, {500, 500});
    pad.AddComponent<Image>();
    pad.AddComponent<EventRecorder>();
    InputService& input = InputService::Current();
    // Pointer 1 moves 5 pixels, which starts nothing, and then stands 20 pixels from its press,
    // which starts the drag. The first drag entry reads d15 and not d20, because the delta counts
    // from the last position, 105, and not from the press at 100. The small move is thus left out
    // of the reported total.
    input.PressAt({100, 100}, 1);
    input.MoveTo({105, 100}, 1);  // under the threshold
    input.PressAt({300, 300}, 2);
    input.MoveTo({120, 100}, 1);
    input.MoveTo({130, 100}, 1);
    // Pointer 2 never moved, so it gets an up and a click with no end entry, while pointer 1's
    // drag goes on until its own release.
    input.ReleaseAt({300, 300}, 2);
    input.ReleaseAt({130, 100}, 1);
    stage.runtime.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Pad.down", "Pad.down", "Pad.begin", "Pad.drag 120 d15",
                                                  "Pad.drag 130 d10", "Pad.up", "Pad.click", "Pad.up",
                                                  "Pad.click", "Pad.end"}));
}

TEST_F(EventSystemTest, TheRaycastFilterAndCanvasGroupsLetPointsThrough) {
    SceneObject& target = stage.Element("Target", {0, 0}, {100, 100});
    target.AddComponent<Image>();
    target.AddComponent<EventRecorder>();
    SceneObject& layer = stage.Element("Layer", {0, 0}, {100, 100});
    // The filter compares with a fixed x of 50, which is the middle only because this element
    // spans 0 to 100. A tap at 20 passes through to the target behind, and a tap at 80 stays on
    // the layer.
    layer.AddComponent<LeftHalfOpen>();
    layer.AddComponent<EventRecorder>();

    stage.Tap({20, 50});
    stage.Tap({80, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Target.down", "Target.up", "Target.click", "Layer.down",
                                                  "Layer.up", "Layer.click"}));

    g_events.clear();
    SceneObject& group = stage.Element("Group", {0, 0}, {100, 100});
    // The second tap above showed that the layer takes x = 80. Once the layer sits below a group
    // that doesn't block raycasts, the same point must reach the target instead.
    group.AddComponent<CanvasGroup>().BlocksRaycasts = false;
    layer.GetTransform().SetParent(&group.GetTransform());
    stage.Tap({80, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Target.down", "Target.up", "Target.click"}));
}

// The hit-shape picker lives above this module; a stand-in at its priority shows the routing.
TEST_F(EventSystemTest, AButtonOverTheShapePickerTakesTheTapAndThePickerGetsTheRest) {
    // The callback returns true for every event it is offered, so it would claim a tap on the
    // button too if it were asked before the UI.
    const Connection picker =
        InputService::Current().AddRaycaster(RaycastPriority::Physics, [](const PointerEvent& e) {
            // A tap is a press and a release, and noting only the press leaves one entry for each
            // tap.
            if (e.Phase == PointerPhase::Down)
                g_events.push_back("shape.down");
            return true;
        });
    // Spans 490 to 590 across and 910 to 1010 up, with (540, 960) at its centre.
    SceneObject& button = stage.Element("Button", {490, 910}, {100, 100});
    button.AddComponent<Image>();
    int clicks = 0;
    button.AddComponent<Button>().OnClick.AddListener([&] { ++clicks; });

    stage.Tap({540, 960});  // the screen centre: over both
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(g_events.empty());

    // An inactive button is no longer in the way, so the same tap goes on to the next raycaster.
    button.SetActive(false);
    stage.Tap({540, 960});
    EXPECT_EQ(g_events, std::vector<std::string>{"shape.down"});
}

// The exception must not lose the press target: the up and the click still reach the same object,
// and the error is logged once with the exception's text.
TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheReleaseStillArrives) {
    LogCapture log;
    SceneObject& a = stage.Element("A", {0, 0}, {100, 100});
    a.AddComponent<Image>();
    a.AddComponent<EventRecorder>().ThrowOnDown = true;
    stage.Tap({50, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("down failed"), std::string::npos);
}

// The second tap is over nothing and must not raise the signal, so the list holds one name.
TEST_F(EventSystemTest, ClickedNamesTheObjectThatTookAClick) {
    SceneObject& a = stage.Element("A", {0, 0}, {100, 100});
    a.AddComponent<Image>();
    a.AddComponent<ClickOnly>();
    std::vector<std::string> clicked;
    Connection observer =
        EventSystem::Current().Clicked.Connect([&](SceneObject& o) { clicked.push_back(o.Name()); });
    stage.Tap({50, 50});
    stage.Tap({500, 500});
    EXPECT_EQ(clicked, std::vector<std::string>{"A"});
}

// Both elements cover the same square on different canvases. The second canvas is created later,
// yet with order -1 it loses the tap, so creation order doesn't decide.
TEST_F(EventSystemTest, TheHigherSortingOrderCanvasIsOnTop) {
    SceneObject& low = stage.Element("Low", {0, 0}, {100, 100});
    low.AddComponent<Image>();
    low.AddComponent<ClickOnly>();
    SceneObject& second = CreateUIObject("Canvas2");
    Canvas& top = second.AddComponent<Canvas>();
    SceneObject& high = stage.Element("High", {0, 0}, {100, 100}, &second.GetTransform());
    high.AddComponent<Image>();
    high.AddComponent<ClickOnly>();

    // The order is a plain field, written between taps, and the next tap must already follow it.
    top.Order = -1;
    stage.Tap({50, 50});
    top.Order = 1;
    stage.Tap({50, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Low.click", "High.click"}));
}

}  // namespace
}  // namespace engine
