/*
 * Keeps sprites in the order added and searches them in that order, so the first of two equal
 * names wins.
 */
#include "engine/ui/SpriteSheet.h"

namespace engine {

Sprite& SpriteSheet::Add(std::unique_ptr<Sprite> sprite) {
    _sprites.push_back(std::move(sprite));
    return *_sprites.back();
}

Sprite* SpriteSheet::Find(std::string_view name) const {
    for (const auto& sprite : _sprites) {
        if (sprite->Name() == name)
            return sprite.get();
    }
    return nullptr;
}

}  // namespace engine
