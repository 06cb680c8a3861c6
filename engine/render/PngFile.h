#pragma once
// PNG reading and writing. Pixel rows are bottom row first, as the GL backend reads them back and
// as textures store them; the file itself is written top row first, as PNG viewers expect.

#include <cstddef>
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

/// The bytes that SavePng encodes `width` x `height` pixels in: each row and its filter byte.
size_t PngEncodingBytes(int width, int height);
/// Writes RGBA8 pixels to `path` and consumes them: they are filtered for compression in their own
/// buffer, so the image is held once while encoding when the vector's capacity is at least
/// PngEncodingBytes (else the buffer grows once). Throws std::runtime_error naming the file on
/// failure.
void SavePng(const std::string& path, int width, int height, std::vector<uint8_t>&& rgbaBottomUp);
/// As above, on a copy of the pixels.
void SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
/// Reads any PNG as RGBA8; throws std::runtime_error naming the file and the reason on failure,
/// and for an image wider or taller than MaxPngSide.
PngImage LoadPng(const std::string& path);

}  // namespace engine
