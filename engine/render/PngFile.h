#pragma once
// PNG reading and writing. Pixel rows are bottom row first, as the GL backend reads them back and
// as textures store them; the file itself is written top row first, as PNG viewers expect.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The widest and tallest image LoadPng takes, in pixels. A small file can declare a huge image
/// (1 MB of PNG for 16384 x 16384 pixels, 1 GB decoded); the size is checked from the file's
/// header before any pixel is decoded. 4096 x 4096 RGBA is 64 MB.
inline constexpr int MaxPngSide = 4096;

struct PngImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes, bottom row first
};

/// Writes RGBA8 pixels to `path`; throws std::runtime_error naming the file on failure.
void SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
/// Reads any PNG as RGBA8; throws std::runtime_error naming the file and the reason on failure,
/// and for an image wider or taller than MaxPngSide.
PngImage LoadPng(const std::string& path);

}  // namespace engine
