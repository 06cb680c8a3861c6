#pragma once
// engine::Texture: an RGBA8 image asset that materials and UI graphics sample. Pixels are stored
// bottom row first, so texture coordinate v = 0 is the bottom edge (sprite rectangles are measured
// from the bottom-left corner). The GL backend uploads a texture when its Version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {

enum class TextureFilter { Bilinear, Point };

class Texture : public Object {
public:
    ENGINE_OBJECT_TYPE(Texture)

    /// A texture of `width` x `height` transparent black pixels; throws std::invalid_argument for a
    /// size below 1.
    Texture(std::string name, int width, int height);

    /// Loads a PNG file; throws std::runtime_error naming the file when it cannot be read.
    static std::unique_ptr<Texture> LoadPng(const std::string& path);
    /// A shared 1x1 opaque white texture: what an unset texture property samples.
    static Texture& White();

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) {
        _filter = filter;
        ++_version;
    }

    /// Pixel at (x, y) from the bottom-left; throws std::out_of_range outside the texture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    /// Fills the whole texture with one colour.
    void Fill(Color32 color);
    /// RGBA bytes, bottom row first, width * height * 4 of them.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    /// Writable pixels; call MarkChanged after writing so the backend uploads them again.
    std::vector<uint8_t>& MutablePixels() { return _pixels; }
    void MarkChanged() { ++_version; }

    unsigned Version() const { return _version; }

private:
    size_t Offset(int x, int y) const;

    int _width, _height;
    std::vector<uint8_t> _pixels;
    TextureFilter _filter = TextureFilter::Bilinear;
    unsigned _version = 1;
};

}  // namespace engine
