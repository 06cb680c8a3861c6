#pragma once
// The headless runner: runs the game without a window at a fixed frame delta, applies a scripted
// input file, and writes the event trace (docs/runner.md, docs/trace.md). Sounds go to the null
// audio backend; frames are drawn only when screenshots are asked for. The system clock follows
// the frames, so a run is the same every time.
//
// Exit status: 0 when the run ends as asked (frames, seconds, scene reached, quit); 2 when a
// scene, input, trace or build file cannot be used, the trace would overwrite an input, or a trace
// write fails (one error line on standard error names it);
// 3 when --seconds or the 600 s limit runs out before --until-scene's scene. Without --trace the
// trace goes to standard output.

#include "RunOptions.h"

/// The run's clock stops here when no --frames or --seconds is given.
inline constexpr double DefaultTimeLimit = 600.0;

int RunHeadless(const RunOptions& options);
