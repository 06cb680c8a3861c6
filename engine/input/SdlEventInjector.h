#pragma once
// Pushes synthetic device events into SDL's event queue, exactly as the platform would deliver
// them, so tests (and replays of recorded device input) exercise SdlInput's translation. Needs a
// live SdlInput (SDL's event subsystem). Coordinates are SDL's: mouse in window points from the
// top-left, fingers 0..1 over the window from the top-left.

#include <cstdint>

namespace engine {

enum class DeviceEvent { Quit, WillEnterBackground, DidEnterForeground, FocusGained, FocusLost };

class SdlEventInjector {
public:
    static void Push(DeviceEvent event);
    /// `button` 1 = left, 2 = middle, 3 = right. `fromTouch` marks a mouse event that SDL
    /// synthesised from a touch.
    static void PushMouseButton(bool down, int x, int y, int button = 1, bool fromTouch = false);
    static void PushMouseMotion(int x, int y, bool leftHeld);
    enum class FingerPhase { Down, Motion, Up };
    static void PushFinger(FingerPhase phase, std::int64_t finger, float x, float y);
};

}  // namespace engine
