#pragma once
// engine::SpriteSheet: one texture and named sprite rectangles on it, loaded from a sprite-sheet
// asset file (docs/scene-format.md). Files refer to one of its sprites as "file.json#name". The
// sheet owns its sprites; the texture is an asset of its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSheet : public Object {
public:
    ENGINE_OBJECT_TYPE(SpriteSheet)

    SpriteSheet(std::string name, Ref<engine::Texture> texture)
        : Object(std::move(name)), _texture(std::move(texture)) {}

    Ref<engine::Texture> Texture() const { return _texture; }
    /// Adds a sprite; the sheet keeps it.
    Sprite& Add(std::unique_ptr<Sprite> sprite);
    /// The sprite named `name`, or nullptr.
    Sprite* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Sprite>>& Sprites() const { return _sprites; }

private:
    Ref<engine::Texture> _texture;
    std::vector<std::unique_ptr<Sprite>> _sprites;
};

}  // namespace engine
