#pragma once
// Named physics and render layers: 32 layers, masks of 32 bits.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    /// The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// The mask with the bits of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
};

}  // namespace engine
