#pragma once
// The default phases of a game, for game managers that need no phases of their own.

#include <cstdint>

enum class GenericGameState : int32_t {
    Start = 0,
    Playing = 1,
    Pause = 2,
    End = 3,
};
