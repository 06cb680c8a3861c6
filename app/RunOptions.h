#pragma once
// The game executable's command line (docs/runner.md).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    bool Headless = false;
    std::optional<int> BuildIndex;   // --build-index N
    std::string SceneFile;           // --scene FILE
    std::string InputFile;           // --input FILE
    double FrameDelta = 1.0 / 60.0;  // --dt SECONDS
    std::optional<int64_t> Frames;   // --frames N
    std::optional<double> Seconds;   // --seconds S
    std::optional<int> UntilScene;   // --until-scene N
    std::string TraceFile;           // --trace FILE ("-" for standard output)
    std::string ScreenshotDir;       // --screenshot-dir DIR
    int ScreenWidth = 1080;          // --screen WIDTHxHEIGHT (headless runs)
    int ScreenHeight = 1920;
};

/// Parses the arguments after the program name; std::invalid_argument with a usage message for
/// an unknown option or a bad value.
RunOptions ParseRunOptions(const std::vector<std::string>& args);
