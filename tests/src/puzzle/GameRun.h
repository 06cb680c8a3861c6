/*
 * Turns a list of timed taps into one finished run of the game that a test can query. RunLevel
 * writes the taps as JSON into the caller's folder, runs the binary through the shell, waits for
 * it, then collects exit status, parsed trace and error text in a GameRun. ParseTraceLine fills
 * one TraceLine per line of the trace, and GameRun::Events filters them. ScratchFolder supplies
 * the directory and must outlive the run, since input and results pass through files in it.
 */
#pragma once
// Runs the game binary's headless runner on a level of the build list with an input file written
// by the test, and reads back its event trace (docs/trace.md).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Emulator.h"

namespace puzzle_test {

struct TraceLine {
    double T = 0;
    std::string Ev, Clip, Object, Level;
    // Optional, so that an absent key differs from a recorded false or 0.
    std::optional<bool> Value;
    std::optional<int> Index;
};

struct GameRun {
    int Status = -1;
    std::vector<TraceLine> Trace;
    std::string Err;

    // Keeps trace order, so the first result is the earliest line. An empty detail selects by
    // event name alone; otherwise the clip or the object must equal it exactly.
    std::vector<TraceLine> Events(const std::string& ev, const std::string& detail = "") const {
        std::vector<TraceLine> found;
        for (const TraceLine& line : Trace) {
            if (line.Ev == ev && (detail.empty() || line.Clip == detail || line.Object == detail))
                found.push_back(line);
        }
        return found;
    }
};

struct Tap {
    double T;
    std::string Object;
};

/// A scratch folder for one test, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise turn into nested
        // directories.
        for (char& c : name) {
            if (c == '/')
                c = '-';
        }
        _path = std::filesystem::temp_directory_path() / ("puzzle-" + std::to_string(getpid()) + "-" + name);
        // Clears leftovers from an earlier process that had the same id, so old files can't pass
        // for new results.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(_path); }
    // A copy would delete the same directory twice, the first time while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline TraceLine ParseTraceLine(const std::string& text) {
    // Each key is searched for on its own, so key order doesn't matter and a missing key leaves
    // its field at the default. Being static, the patterns are compiled once.
    static const std::regex t(R"re("t":([0-9.]+))re"), ev(R"re("ev":"([a-z-]+)")re"),
        clip(R"re("clip":"([^"]*)")re"), object(R"re("object":"([^"]*)")re"),
        value(R"re("value":(true|false))re"), index(R"re("index":(-?[0-9]+))re"),
        level(R"re("level":"([a-z]+)")re");
    TraceLine line;
    std::smatch m;
    if (std::regex_search(text, m, t))
        line.T = std::stod(m[1]);
    if (std::regex_search(text, m, ev))
        line.Ev = m[1];
    if (std::regex_search(text, m, clip))
        line.Clip = m[1];
    if (std::regex_search(text, m, object))
        line.Object = m[1];
    if (std::regex_search(text, m, value))
        line.Value = m[1] == "true";
    if (std::regex_search(text, m, level))
        line.Level = m[1];
    if (std::regex_search(text, m, index))
        line.Index = std::stoi(m[1]);
    return line;
}

/// Runs `--headless --build-index <level> --input <taps> --trace ... <extra>` from the repository,
/// with its files in `dir`.
inline GameRun RunLevel(int level, const std::vector<Tap>& taps, const std::string& extra,
                        const std::filesystem::path& dir) {
    {
        // The inner block closes the stream, so the whole file is on disk before the command
        // starts.
        std::ofstream input(dir / "input.json");
        input << "[";
        for (size_t i = 0; i < taps.size(); ++i)
            input << (i ? ",\n" : "\n") << R"({"t": )" << taps[i].T << R"(, "do": "tap", "object": ")"
                  << taps[i].Object << R"("})";
        input << "\n]\n";
    }
    // Needs the assets path without a trailing slash: parent_path of "/repo/assets" is "/repo",
    // but of "/repo/assets/" it is "/repo/assets".
    const std::filesystem::path repository = std::filesystem::path(SCREW_ASSETS_DIR).parent_path();
    const std::string command = "cd " + repository.string() + " && " + tests::EmulatorPrefix() +
                                SCREW_PLAY_BINARY + " --headless --build-index " + std::to_string(level) +
                                " --input " + (dir / "input.json").string() + " --trace " +
                                (dir / "trace.jsonl").string() + " " + extra + " >/dev/null 2>" +
                                (dir / "err").string();
    const int raw = std::system(command.c_str());
    GameRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and is unpacked here. Without a normal exit the result is -1.
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);)
        run.Trace.push_back(ParseTraceLine(line));
    std::ifstream err(dir / "err");
    std::ostringstream text;
    text << err.rdbuf();
    run.Err = text.str();
    return run;
}

}  // namespace puzzle_test
