/*
 * Pushes synthetic SDL events and checks what the engine makes of them. Application events reach
 * the components during the pump itself. Mouse and finger events go on to the input service, which
 * reports them to its handlers in the following runtime step. The tests therefore pump before they
 * step, and compare readable text for each event received.
 */
#include "engine/input/SdlInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/input/SdlEventInjector.h"

namespace engine {
namespace {

using Finger = SdlEventInjector::FingerPhase;

// Shared by all recorder components and emptied before each event, so every comparison covers a
// single event.
std::vector<std::string> g_received;

class AppEventRecorder : public Component {
public:
    ENGINE_OBJECT_TYPE(AppEventRecorder)

protected:
    void OnApplicationPause(bool paused) override {
        g_received.push_back(std::string("pause ") + ToText(paused));
    }
    void OnApplicationFocus(bool focused) override {
        g_received.push_back(std::string("focus ") + ToText(focused));
    }
    void OnApplicationQuit() override { g_received.push_back("quit"); }
};

std::string Describe(const PointerEvent& e) {
    const char* phases[] = {"down", "move", "up"};
    char text[64];
    // The %g format drops trailing zeros, so a position reads "(270, 480)" and the expected texts
    // stay short.
    std::snprintf(text, sizeof text, "%s %d (%g, %g)", phases[int(e.Phase)], e.PointerId, e.Position.x,
                  e.Position.y);
    return text;
}

TEST(SdlInputTest, ApplicationEventsReachTheComponentsThatHandleThem) {
    struct Case {
        DeviceEvent Event;
        const char* Received;
    };
    const Case cases[] = {{DeviceEvent::WillEnterBackground, "pause True"},
                          {DeviceEvent::DidEnterForeground, "pause False"},
                          {DeviceEvent::FocusGained, "focus True"},
                          {DeviceEvent::FocusLost, "focus False"},
                          {DeviceEvent::Quit, "quit"}};
    Runtime runtime;
    SdlInput sdl;
    CreateObject("relay").AddComponent<AppEventRecorder>();
    CreateObject("second relay").AddComponent<AppEventRecorder>();
    runtime.Step(0.02f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Received);
        g_received.clear();
        SdlEventInjector::Push(c.Event);
        sdl.Pump();
        // Two recorders are alive, so each event must arrive exactly twice, once for each
        // component.
        EXPECT_EQ(g_received, (std::vector<std::string>{c.Received, c.Received}));
    }
    // The last case pushed a quit event, which must set the runtime's flag as well as call the
    // components.
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST(SdlInputTest, MouseAndTouchBecomeOnePointerStreamInScreenPixels) {
    struct Case {
        const char* Name;
        bool MultiTouch;
        std::function<void()> Push;
        std::vector<std::string> Reported;
    };
    // Positions are flipped to a bottom-left origin on the 1080 x 1920 screen. Mouse coordinates
    // are moved to the pixel's centre: (100, 200) becomes x 100.5 and y 1920 - 200 - 0.5 = 1719.5.
    // Finger coordinates are fractions without that half pixel: (0.25, 0.75) becomes 0.25 * 1080 =
    // 270 and 0.25 * 1920 = 480.
    const Case cases[] = {
        {"left-button drag",
         true,
         [] {
             SdlEventInjector::PushMouseButton(true, 100, 200);
             SdlEventInjector::PushMouseMotion(110, 210, true);
             SdlEventInjector::PushMouseMotion(500, 500, false);  // no button held: a hover
             SdlEventInjector::PushMouseButton(false, 120, 220);
         },
         {"down 0 (100.5, 1719.5)", "move 0 (110.5, 1709.5)", "up 0 (120.5, 1699.5)"}},
        {"other buttons and touch-made mouse events are skipped",
         true,
         [] {
             SdlEventInjector::PushMouseButton(true, 10, 10, 3);
             // The left button again, but marked as made from a touch; reporting it would double
             // the finger's own event.
             SdlEventInjector::PushMouseButton(true, 10, 10, 1, true);
             SdlEventInjector::PushFinger(Finger::Down, 7, 0.25f, 0.75f);
         },
         {"down 1 (270, 480)"}},
        {"fingers get the lowest free pointer id",
         true,
         [] {
             // Finger 7 gets pointer 1 and finger 9 gets pointer 2. Lifting 7 frees pointer 1,
             // which finger 3 then takes. Pointer 0 belongs to the mouse.
             SdlEventInjector::PushFinger(Finger::Down, 7, 0, 0);
             SdlEventInjector::PushFinger(Finger::Down, 9, 0.5f, 0.5f);
             SdlEventInjector::PushFinger(Finger::Up, 7, 0, 0);
             SdlEventInjector::PushFinger(Finger::Down, 3, 1, 1);
             SdlEventInjector::PushFinger(Finger::Up, 4, 1, 1);  // never went down
         },
         {"down 1 (0, 1920)", "down 2 (540, 960)", "up 1 (0, 1920)", "down 1 (1080, 0)"}},
        {"multi-touch off: the second finger is not reported",
         false,
         [] {
             SdlEventInjector::PushFinger(Finger::Down, 7, 0.5f, 0.5f);
             // The dropped press also silences this finger's later motion and lift; otherwise the
             // handler would see a move and an up without a down.
             SdlEventInjector::PushFinger(Finger::Down, 9, 0.1f, 0.1f);
             SdlEventInjector::PushFinger(Finger::Motion, 9, 0.2f, 0.2f);
             SdlEventInjector::PushFinger(Finger::Up, 9, 0.2f, 0.2f);
             SdlEventInjector::PushFinger(Finger::Up, 7, 0.5f, 0.5f);
         },
         {"down 1 (540, 960)", "up 1 (540, 960)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Runtime runtime;
        runtime.SetMultiTouchEnabled(c.MultiTouch);
        SdlInput sdl;
        std::vector<std::string> reported;
        // Declared after the list it writes to, so the connection ends before the list is
        // destroyed.
        const Connection handler = InputService::Current().AddPointerHandler(
            [&](const PointerEvent& e) { reported.push_back(Describe(e)); });
        c.Push();
        sdl.Pump();
        // The pump only queues pointer events; without this step the handler would receive none.
        runtime.Step(0.02f);
        EXPECT_EQ(reported, c.Reported);
    }
}

}  // namespace
}  // namespace engine
