#pragma once
// The colours of the screws. Each screw has one, fixed in its scene; three of one colour in the hand
// match. Scene files name the colours by these names.

#include <cstdint>

enum class ScrewColor : int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
    Pink = 4,
};
