/*
 * Writes images with SavePng, reads them back with LoadPng and compares every byte, then checks
 * that oversized or bad input is refused with an error naming the file. Rows are stored bottom
 * first in memory. Files go to the temporary directory under names from TempPath, and the tests
 * remove them at the end. The size limit is tested with a header written by hand, so no large
 * image is ever built.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// The process id in the name keeps runs in parallel apart.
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
    // Loading through Texture must keep the same row order as PngImage.
    const auto texture = Texture::LoadPng(path);
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{0, 0, 255, 255})) << "row 1 is the top row";
    std::filesystem::remove(path);
}

// Images whose rows favour each of the row filters (none, left, above, average, Paeth), through the
// writer that encodes in the pixels' own buffer, with and without room reserved for it, and
// through the one that copies; the reader must give back every pixel, rows in order.
TEST(PngFile, EveryKindOfImageRoundTripsThroughEachWriter) {
    struct Case {
        const char* Name;
        int Width, Height;
        // Gives one channel of one pixel. Results are cut to a byte, so values wrap: the diagonal
        // pattern at (19, 19), channel 3, is 38 * 9 + 3 = 345, stored as 89.
        std::function<uint8_t(int x, int y, int channel)> Byte;
    };
    // A fixed seed makes the noise the same on every run.
    uint32_t seed = 12345;
    const auto noise = [&seed](int, int, int) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        return static_cast<uint8_t>(seed >> 24);
    };
    const Case cases[] = {
        {"flat", 7, 5, [](int, int, int c) { return uint8_t(c == 3 ? 255 : 40 * c); }},
        {"left to right", 33, 4, [](int x, int, int c) { return uint8_t(x * 7 + c); }},
        {"bottom to top", 6, 40, [](int, int y, int c) { return uint8_t(y * 5 + c * 3); }},
        {"diagonal", 20, 20, [](int x, int y, int c) { return uint8_t((x + y) * 9 + c); }},
        {"noise", 17, 13, noise},
        {"one pixel", 1, 1, [](int, int, int c) { return uint8_t(60 + c); }},
        {"one row", 9, 1, [](int x, int, int c) { return uint8_t(x * 30 - c); }},
        {"one column", 1, 9, [](int, int y, int c) { return uint8_t(y * 30 + c); }},
    };
    enum class Writer { InPlaceWithRoom, InPlaceGrowing, Copying };
    const std::string path = TempPath("kinds.png");
    for (const Case& c : cases) {
        // Built once per case and kept as the reference for all three writers. The noise generator
        // moves on with each call, so building it again would give different bytes.
        std::vector<uint8_t> pixels;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    pixels.push_back(c.Byte(x, y, channel));
        for (Writer writer : {Writer::InPlaceWithRoom, Writer::InPlaceGrowing, Writer::Copying}) {
            SCOPED_TRACE(std::string(c.Name) + ", writer " + std::to_string(static_cast<int>(writer)));
            std::vector<uint8_t> consumed;
            // Reserving comes before the assignment, which reuses an allocation that is large
            // enough, so the spare room is still there when the writer takes the buffer.
            if (writer == Writer::InPlaceWithRoom)
                consumed.reserve(PngEncodingBytes(c.Width, c.Height));
            consumed = pixels;
            // The overload is chosen by how the buffer is passed: as a const vector it is copied,
            // moved in it is used up by the encoder.
            if (writer == Writer::Copying)
                SavePng(path, c.Width, c.Height, pixels);
            else
                SavePng(path, c.Width, c.Height, std::move(consumed));
            const PngImage image = LoadPng(path);
            EXPECT_EQ(image.Width, c.Width);
            EXPECT_EQ(image.Height, c.Height);
            EXPECT_EQ(image.Rgba, pixels);
        }
    }
    std::filesystem::remove(path);
}

// A PNG header that declares `width` x `height` RGBA pixels; no pixel data follows.
void WritePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    std::ofstream out(path, std::ios::binary);
    // PNG stores numbers with the highest byte first: 4097 becomes 00 00 10 01.
    const auto be32 = [&](uint32_t v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out.write(bytes, 4);
    };
    out.write("\x89PNG\r\n\x1a\n", 8);
    // The length of the chunk's data: two sizes of 4 bytes and the 5 bytes of format fields.
    be32(13);
    out.write("IHDR", 4);
    be32(width);
    be32(height);
    // The length is given explicitly because the zero bytes would otherwise end the string.
    out.write("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    be32(0);                               // the checksum, which the reader does not check
}

// The limit holds for each side, not for the area: 4097 x 1 is tiny but still refused. Decoded,
// 16384 x 16384 would take 1 GiB.
TEST(PngFile, AnImageAboveTheSizeLimitIsRefusedBeforeDecoding) {
    const std::string path = TempPath("bomb.png");
    for (const auto& [width, height] :
         {std::pair{16384u, 16384u}, std::pair{4097u, 1u}, std::pair{1u, 65535u}}) {
        WritePngHeader(path, width, height);
        try {
            LoadPng(path);
            ADD_FAILURE() << width << " x " << height << ": not refused";
        } catch (const std::runtime_error& error) {
            // The whole message is compared, because a reader that went on to decode would also
            // fail on these files, but for lack of pixel data.
            EXPECT_EQ(std::string(error.what()), "Cannot read PNG '" + path + "': " + std::to_string(width) +
                                                     " x " + std::to_string(height) +
                                                     " pixels is more than 4096 x 4096");
        }
    }
    std::filesystem::remove(path);
}

TEST(PngFile, BadInputIsRefusedNamingTheFile) {
    const std::string garbage = TempPath("garbage.png");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // anything reads it.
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
             // A 2 x 2 image needs 16 bytes, and 3 are given.
             SavePng("/tmp/short.png", 2, 2, {1, 2, 3});
         },
         "/tmp/short.png"},
        {"unwritable path",
         [] {
             // The pixel count is right here, 4 bytes for one pixel, so the path alone is the
             // cause of the error.
             SavePng("/nonexistent/b.png", 1, 1, {0, 0, 0, 0});
         },
         "/nonexistent/b.png"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Does not leave the test, so the remaining cases still run.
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
