/*
 * Holds an image in memory as rows of pixels with four values each: red, green, blue and alpha.
 * Offset turns a position into an index for GetPixel and SetPixel and checks its range. SetPixel
 * and Fill raise _version, so a holder can tell that the pixels changed.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <stdexcept>

#include "engine/render/PngFile.h"

namespace engine {

Texture::Texture(std::string name, int width, int height)
    : Object(std::move(name)), _width(width), _height(height) {
    // Checked before the casts below, which would turn a negative size into a huge one. The pixels
    // then start as all zeros, transparent black.
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Texture '" + Name() + "' needs a size of at least 1x1, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    }
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::unique_ptr<Texture> Texture::LoadPng(const std::string& path) {
    // The qualifier is needed: plain LoadPng would find this member function itself.
    PngImage image = engine::LoadPng(path);
    auto texture =
        std::make_unique<Texture>(std::filesystem::path(path).stem().string(), image.Width, image.Height);
    texture->_pixels = std::move(image.Rgba);
    return texture;
}

Texture& Texture::White() {
    static Texture* white = [] {
        auto* t = new Texture("White", 1, 1);  // never freed: backends may hold it until exit
        t->Fill({255, 255, 255, 255});
        return t;
    }();
    return *white;
}

// In a texture 4 wide, pixel (1, 2) is at (2 * 4 + 1) * 4 = 36.
size_t Texture::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside texture '" + Name() + "'");
    }
    return (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
}

Color32 Texture::GetPixel(int x, int y) const {
    const size_t o = Offset(x, y);
    return {_pixels[o], _pixels[o + 1], _pixels[o + 2], _pixels[o + 3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    // Throws before anything is written, so a position out of range leaves pixels and version as
    // they were.
    const size_t o = Offset(x, y);
    _pixels[o] = color.r;
    _pixels[o + 1] = color.g;
    _pixels[o + 2] = color.b;
    _pixels[o + 3] = color.a;
    ++_version;
}

void Texture::Fill(Color32 color) {
    for (size_t o = 0; o < _pixels.size(); o += 4) {
        _pixels[o] = color.r;
        _pixels[o + 1] = color.g;
        _pixels[o + 2] = color.b;
        _pixels[o + 3] = color.a;
    }
    ++_version;
}

}  // namespace engine
