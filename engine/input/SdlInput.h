#pragma once
// Device input through SDL: the app calls Pump() once per frame, before Runtime::Step. Mouse
// (left button) and touch become one pointer stream in the input service; the application's
// lifecycle events go to the runtime, which calls the components' OnApplicationPause /
// OnApplicationFocus / OnApplicationQuit:
//   quit request                        -> SendApplicationQuit()
//   about to enter the background       -> SendApplicationPause(true)
//   back in the foreground              -> SendApplicationPause(false)
//   window focus gained / lost          -> SendApplicationFocus(true / false)
// Positions become screen pixels from the bottom-left: mouse coordinates are scaled from window
// points to the runtime's screen size (drawable pixels) and name the centre of the pixel under
// the cursor; finger positions (0..1 over the window) are scaled to the screen size. Mouse events
// that SDL synthesises from touches are skipped, so a finger is reported once.

#include <cstdint>
#include <map>

namespace engine {

class SdlInput {
public:
    /// Starts SDL's event subsystem (shared with the window, if one is open).
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Translates every pending SDL event for the current runtime.
    void Pump();

private:
    int PointerForFinger(std::int64_t finger, bool down);

    std::map<std::int64_t, int> _fingers;  // SDL finger id -> pointer id
};

}  // namespace engine
