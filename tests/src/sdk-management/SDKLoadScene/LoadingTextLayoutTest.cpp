// The start-up scene as drawn by the game binary: "Now Loading" with its three dots sits in the
// middle of the screen, and the dots trail without moving the words.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/PngFile.h"
#include "support/Emulator.h"

namespace {

struct Ink {
    int Left = 1 << 30, Right = -1;
};

/// The white text's horizontal extent in a screenshot of the start-up scene at `seconds`.
Ink InkAt(double seconds, const std::filesystem::path& dir) {
    {
        std::ofstream input(dir / "input.json");
        input << R"([{"t": )" << seconds << R"(, "do": "screenshot", "name": "text"}])";
    }
    const std::filesystem::path repository = std::filesystem::path(SCREW_ASSETS_DIR).parent_path();
    const std::string command =
        "cd " + repository.string() + " && SCREW_PREFERENCES_PATH=" + (dir / "preferences.db").string() +
        " " + tests::EmulatorPrefix() + SCREW_PLAY_BINARY + " --headless --build-index 0 --seconds " +
        std::to_string(seconds + 0.05) + " --input " + (dir / "input.json").string() + " --screenshot-dir " +
        dir.string() + " --trace " + (dir / "trace.jsonl").string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const engine::PngImage image = engine::LoadPng((dir / "text.png").string());
    Ink ink;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* p = &image.Rgba[(static_cast<size_t>(y) * image.Width + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
            }
        }
    }
    return ink;
}

TEST(LoadingTextLayout, TheTextIsCentredAndItsDotsTrail) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("loading-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Ink bare = InkAt(0.1, dir);  // "Now Loading"
    const Ink full = InkAt(1.6, dir);  // "Now Loading..."
    std::filesystem::remove_all(dir);
    ASSERT_GE(full.Right, 0) << "no text drawn";
    EXPECT_NEAR((full.Left + full.Right) / 2.0, 540, 4) << full.Left << " to " << full.Right;
    EXPECT_EQ(bare.Left, full.Left) << "the words stay put while the dots come and go";
    EXPECT_LT(bare.Right, full.Right);
}

}  // namespace
