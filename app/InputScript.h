#pragma once
// The headless runner's scripted input: a JSON list of actions, each at a time t in seconds of the
// run's clock (docs/runner.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Network.h"

struct InputAction {
    enum class Kind { Tap, Down, Up, Drag, Reachability, TimeScale, Pause, Focus, Quit, Screenshot };
    double Time = 0;
    Kind What = Kind::Tap;
    std::string Object;     // tap, down, up, drag (from): a name or a path of names; empty for a point
    engine::Vector2 Point;  // tap, down, up, drag (from) at pixels
    engine::Vector2 To;     // drag: where it ends, in pixels
    double Seconds = 0;     // drag: how long it moves
    int Pointer = 0;
    engine::NetworkReachability Reachability = engine::NetworkReachability::NotReachable;
    float Number = 0;   // timescale
    bool Flag = false;  // pause, focus
    std::string Name;   // screenshot
};

/// Reads an input file; the actions come back ordered by time (file order among equal times).
/// Throws engine::AssetError naming the file, the JSON path and the reason.
std::vector<InputAction> LoadInputScript(const std::string& path);
/// The same for the text of an input file; `file` names it in errors.
std::vector<InputAction> ParseInputScript(const std::string& file, std::string_view text);
