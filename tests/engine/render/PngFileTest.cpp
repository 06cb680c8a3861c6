#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

TEST(PngFile, RoundTripKeepsPixelsAndRowOrder) {
    // 2 x 2, bottom row first: red, green / blue, half-transparent white.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const std::string path = TempPath("roundtrip.png");
    SavePng(path, 2, 2, pixels);
    const PngImage image = LoadPng(path);
    EXPECT_EQ(image.Width, 2);
    EXPECT_EQ(image.Height, 2);
    EXPECT_EQ(image.Rgba, pixels);
    const auto texture = Texture::LoadPng(path);
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{0, 0, 255, 255})) << "row 1 is the top row";
    std::filesystem::remove(path);
}

TEST(PngFile, BadInputIsRefusedNamingTheFile) {
    const std::string garbage = TempPath("garbage.png");
    std::ofstream(garbage) << "not a png";
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", [] { LoadPng("/nonexistent/a.png"); }, "/nonexistent/a.png"},
        {"not a PNG", [&] { LoadPng(garbage); }, garbage},
        {"wrong pixel count",
         [] {
             SavePng("/tmp/short.png", 2, 2, {1, 2, 3});
         },
         "/tmp/short.png"},
        {"unwritable path",
         [] {
             SavePng("/nonexistent/b.png", 1, 1, {0, 0, 0, 0});
         },
         "/nonexistent/b.png"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
    std::filesystem::remove(garbage);
}

}  // namespace
}  // namespace engine
