#pragma once
// One pointer event: mouse and touch share a stream. Positions are screen pixels from the
// bottom-left corner (as Camera uses them). Pointer 0 is the mouse (and scripted taps by default);
// touches get 1, 2, ... in the order their fingers went down, an id being reused once free.

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase Phase = PointerPhase::Down;
    Vector2 Position;
    int PointerId = 0;
};

}  // namespace engine
