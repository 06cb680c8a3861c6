#pragma once
// The game executable's command line (docs/runner.md).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The shortest frame delta a run takes: trace times are microseconds, and a run of the default
/// 600 s stays within MaxRunFrames.
inline constexpr double MinFrameDelta = 1e-3;
/// The most frames one run takes (--frames, or --seconds over --dt): about two days at 60 frames a
/// second, so a long soak fits and a typing slip cannot make a run endless.
inline constexpr int64_t MaxRunFrames = 10'000'000;

struct RunOptions {
    bool Help = false;  // --help: print the usage and run nothing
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

/// Parses the arguments after the program name; std::invalid_argument naming the option for an
/// unknown option, a missing value or a value out of range.
RunOptions ParseRunOptions(const std::vector<std::string>& args);

/// The options, one a line, as --help prints them.
std::string RunUsage();
