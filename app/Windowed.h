#pragma once
// The game in a window: SDL2 window with a GL ES 3 backend, device input, OpenAL sound (the null
// backend when no device opens), real time. With --trace it writes the event trace (docs/trace.md)
// on the real clock, from the window's opening; the other run options are headless only.

#include "RunOptions.h"

int RunWindowed(const RunOptions& options);
