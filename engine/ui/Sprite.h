#pragma once
// engine::Sprite: an asset naming a rectangle of a texture for UI images.
//
// Units are texture pixels. Rect is the area of the texture that holds the sprite's pixels.
// Border (left, bottom, right, top) marks the nine-slice frame, measured on the sprite as drawn
// before packing. Padding (left, bottom, right, top) is the transparent margin that tight packing
// cut away, so the sprite's full size is Rect plus Padding. Outer UV is Rect in texture
// coordinates (uMin, vMin, uMax, vMax); inner UV is the area inside the border.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class SpritePackingMode { Tight = 0, Rectangle = 1 };

class Sprite : public Object {
public:
    ENGINE_OBJECT_TYPE(Sprite)

    /// A sprite over `rect` of `texture`; `pixelsPerUnit` is clamped to be positive.
    Sprite(std::string name, Ref<engine::Texture> texture, engine::Rect rect, float pixelsPerUnit = 100,
           Vector4 border = {});
    /// A sprite over the whole texture.
    static std::unique_ptr<Sprite> Create(engine::Texture& texture, float pixelsPerUnit = 100);

    Ref<engine::Texture> Texture() const { return _texture; }
    engine::Rect Rect() const { return _rect; }
    Vector4 Border() const { return _border; }
    void SetBorder(Vector4 border) { _border = border; }
    Vector4 Padding() const { return _padding; }
    void SetPadding(Vector4 padding) { _padding = padding; }
    SpritePackingMode PackingMode() const { return _packingMode; }
    void SetPackingMode(SpritePackingMode mode) { _packingMode = mode; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }

    /// Texture size in pixels (1 x 1 when the texture is absent, so UVs stay finite).
    float TextureWidth() const;
    float TextureHeight() const;
    Vector4 OuterUV() const;
    Vector4 InnerUV() const;

private:
    Ref<engine::Texture> _texture;
    engine::Rect _rect;
    Vector4 _border;
    Vector4 _padding;
    SpritePackingMode _packingMode = SpritePackingMode::Tight;
    float _pixelsPerUnit;
};

}  // namespace engine
