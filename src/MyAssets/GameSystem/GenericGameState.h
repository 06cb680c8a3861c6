#pragma once
// The default phases of a game, for game managers that need no phases of their own.

#include <cstdint>

#include "engine/core/Enum.h"

enum class GenericGameState : int32_t {
    Start = 0,
    Playing = 1,
    Pause = 2,
    End = 3,
};

/// Every value above lies in this range; a new value outside it must widen it.
template <>
struct engine::EnumRange<GenericGameState> {
    static constexpr int Min = 0;
    static constexpr int Max = 3;
};
