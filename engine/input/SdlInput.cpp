/*
 * Empties SDL's event queue into the current runtime. Pump sends lifecycle events straight to the
 * runtime, while mouse and finger events are converted to screen pixels and queued in the input
 * service. The finger map is the state kept between calls: an entry is made when a finger goes
 * down and removed when it lifts, so a touch keeps one pointer id throughout.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"

namespace engine {
namespace {

// Window points to screen pixels: the runtime's screen is the drawable, which a high-density
// window makes larger than its size in points. Without a window (injected events) they agree.
Vector2 MousePosition(Uint32 windowId, int x, int y) {
    const Runtime& runtime = Runtime::Current();
    const float width = static_cast<float>(runtime.ScreenWidth());
    const float height = static_cast<float>(runtime.ScreenHeight());
    float sx = 1, sy = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window reporting a zero size would cause a division by zero, so the scale then stays
        // 1.
        if (w > 0 && h > 0) {
            sx = width / static_cast<float>(w);
            sy = height / static_cast<float>(h);
        }
    }
    // Adding a half picks the pixel's centre, and y is flipped because SDL counts from the top.
    // With a 400 by 300 window and an 800 by 600 screen, (0, 0) becomes (1, 599).
    return {(static_cast<float>(x) + 0.5f) * sx, height - (static_cast<float>(y) + 0.5f) * sy};
}

// On an 800 by 600 screen, (0.25, 0.25) becomes (200, 450), as y is flipped here too.
Vector2 FingerPosition(float x, float y) {
    const Runtime& runtime = Runtime::Current();
    return {x * static_cast<float>(runtime.ScreenWidth()),
            (1 - y) * static_cast<float>(runtime.ScreenHeight())};
}

}  // namespace

SdlInput::SdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL events could not start: ") + SDL_GetError());
    }
}

SdlInput::~SdlInput() {
    // SDL counts the starts of a subsystem, so this gives up just this object's share and a
    // window's events keep working.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Returns the pointer id of a finger, assigning one if `down` is set, or -1 for an unknown finger
// that is not going down.
int SdlInput::PointerForFinger(std::int64_t finger, bool down) {
    if (auto it = _fingers.find(finger); it != _fingers.end())
        return it->second;
    if (!down)
        return -1;  // a finger we never saw go down
    int id = 1;     // the lowest free one
    // With ids 1 and 3 in use, the next finger gets 2.
    while (std::any_of(_fingers.begin(), _fingers.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    _fingers.emplace(finger, id);
    return id;
}

void SdlInput::Pump() {
    Runtime& runtime = Runtime::Current();
    InputService& input = runtime.Service<InputService>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                runtime.SendApplicationQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                runtime.SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                runtime.SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    runtime.SendApplicationFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    runtime.SendApplicationFocus(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                    break;
                input.Submit({event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                              MousePosition(event.button.windowID, event.button.x, event.button.y), 0});
                break;
            case SDL_MOUSEMOTION:
                // Moves without the left button held are mere hovering and belong to no press.
                if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
                    break;
                input.MoveTo(MousePosition(event.motion.windowID, event.motion.x, event.motion.y), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL can also make touches out of mouse input; letting them through would report
                // one click twice, as pointer 0 and as a finger.
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                    break;
                const int pointer = PointerForFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (pointer < 0)
                    break;
                const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                // The id is free from here on. A finger landing later in the same Pump may reuse
                // it, and the queue's order still puts this Up before that Down.
                if (phase == PointerPhase::Up)
                    _fingers.erase(event.tfinger.fingerId);
                input.Submit({phase, FingerPosition(event.tfinger.x, event.tfinger.y), pointer});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
