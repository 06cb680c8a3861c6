#pragma once
// The game in a window: SDL2 window with a GL ES 3 backend, device input, OpenAL sound (the null
// backend when no device opens), real time.

#include "RunOptions.h"

int RunWindowed(const RunOptions& options);
