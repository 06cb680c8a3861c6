/*
 * Builds SDL events by hand and puts them in SDL's own queue, where SdlInput::Pump later polls
 * them. Each method starts from a zeroed event, sets the type and the fields that Pump looks at,
 * and leaves the push to a shared helper that turns an SDL error into an exception.
 */
#include "engine/input/SdlEventInjector.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

void PushEvent(SDL_Event& event) {
    // A result of 0 means an event filter dropped the event, which is not treated as an error.
    if (SDL_PushEvent(&event) < 0)
        throw std::runtime_error(std::string("SDL refused an event: ") + SDL_GetError());
}

}  // namespace

void SdlEventInjector::Push(DeviceEvent device) {
    SDL_Event event{};
    switch (device) {
        case DeviceEvent::Quit:
            event.type = SDL_QUIT;
            break;
        case DeviceEvent::WillEnterBackground:
            event.type = SDL_APP_WILLENTERBACKGROUND;
            break;
        case DeviceEvent::DidEnterForeground:
            event.type = SDL_APP_DIDENTERFOREGROUND;
            break;
        // SDL has one type for window events; the kind of change goes in window.event.
        case DeviceEvent::FocusGained:
        case DeviceEvent::FocusLost:
            event.type = SDL_WINDOWEVENT;
            event.window.event = device == DeviceEvent::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                    : SDL_WINDOWEVENT_FOCUS_LOST;
            break;
    }
    PushEvent(event);
}

void SdlEventInjector::PushMouseButton(bool down, int x, int y, int button, bool fromTouch) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Pump tells touch-made mouse events apart by this id and skips them.
    event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    PushEvent(event);
}

void SdlEventInjector::PushMouseMotion(int x, int y, bool leftHeld) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // A mask of the held buttons; without the left bit Pump ignores the motion.
    event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    PushEvent(event);
}

void SdlEventInjector::PushFinger(FingerPhase phase, std::int64_t finger, float x, float y) {
    SDL_Event event{};
    event.type = phase == FingerPhase::Down     ? SDL_FINGERDOWN
                 : phase == FingerPhase::Motion ? SDL_FINGERMOTION
                                                : SDL_FINGERUP;
    // Must differ from SDL_MOUSE_TOUCHID, whose finger events Pump skips.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    PushEvent(event);
}

}  // namespace engine
