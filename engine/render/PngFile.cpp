#include "engine/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace engine {

void SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
    const size_t stride = static_cast<size_t>(width) * 4;
    if (width < 1 || height < 1 || rgbaBottomUp.size() != stride * static_cast<size_t>(height)) {
        throw std::runtime_error("Cannot write PNG '" + path + "': pixel data does not match " +
                                 std::to_string(width) + "x" + std::to_string(height));
    }
    // stb writes from the first row down; starting at the last row with a negative stride flips it.
    const uint8_t* topRow = rgbaBottomUp.data() + stride * static_cast<size_t>(height - 1);
    if (!stbi_write_png(path.c_str(), width, height, 4, topRow, -static_cast<int>(stride))) {
        throw std::runtime_error("Cannot write PNG '" + path + "'");
    }
}

PngImage LoadPng(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) && (width > MaxPngSide || height > MaxPngSide)) {
        throw std::runtime_error("Cannot read PNG '" + path + "': " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels is more than " +
                                 std::to_string(MaxPngSide) + " x " + std::to_string(MaxPngSide));
    }
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        throw std::runtime_error("Cannot read PNG '" + path + "': " + stbi_failure_reason());
    }
    PngImage image;
    image.Width = width;
    image.Height = height;
    const size_t stride = static_cast<size_t>(width) * 4;
    image.Rgba.resize(stride * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::memcpy(image.Rgba.data() + stride * static_cast<size_t>(height - 1 - row),
                    data + stride * static_cast<size_t>(row), stride);
    }
    stbi_image_free(data);
    return image;
}

}  // namespace engine
