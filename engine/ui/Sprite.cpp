/*
 * Turns a pixel rectangle and its border into texture coordinates. The texture's size is read on
 * each request and not stored, so the coordinates follow the texture's current dimensions.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

// A pixelsPerUnit of zero, below zero or NaN becomes 100.
Sprite::Sprite(std::string name, Ref<engine::Texture> texture, engine::Rect rect, float pixelsPerUnit,
               Vector4 border)
    : Object(std::move(name)),
      _texture(std::move(texture)),
      _rect(rect),
      _border(border),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::unique_ptr<Sprite> Sprite::Create(engine::Texture& texture, float pixelsPerUnit) {
    return std::make_unique<Sprite>(
        texture.Name(), Ref<engine::Texture>(texture),
        engine::Rect(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())),
        pixelsPerUnit);
}

float Sprite::TextureWidth() const {
    return _texture ? static_cast<float>(_texture->Width()) : 1.0f;
}
float Sprite::TextureHeight() const {
    return _texture ? static_cast<float>(_texture->Height()) : 1.0f;
}

// A rectangle at x 64 and 64 wide on a texture 256 wide runs from u 0.25 to 0.5.
Vector4 Sprite::OuterUV() const {
    const float w = TextureWidth(), h = TextureHeight();
    return {_rect.XMin() / w, _rect.YMin() / h, _rect.XMax() / w, _rect.YMax() / h};
}

// A left border of 10 with 4 pixels of padding leaves 6 inside the rectangle. With 12 pixels of
// padding it leaves 0, so the inner edge does not move outside the outer one.
Vector4 Sprite::InnerUV() const {
    const float w = TextureWidth(), h = TextureHeight();
    // The border is measured on the unpacked sprite; the part of it that packing cut away is padding.
    const float left = std::max(_border.x - _padding.x, 0.0f),
                bottom = std::max(_border.y - _padding.y, 0.0f);
    const float right = std::max(_border.z - _padding.z, 0.0f), top = std::max(_border.w - _padding.w, 0.0f);
    return {(_rect.XMin() + left) / w, (_rect.YMin() + bottom) / h, (_rect.XMax() - right) / w,
            (_rect.YMax() - top) / h};
}

}  // namespace engine
