/*
 * Keeps one table of 32 layer names for the whole process and translates between names, numbers
 * and bit masks. A renamed layer changes later lookups, while masks already computed keep their
 * bits.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Environment";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        // Unnamed slots are skipped; otherwise an empty name would find slot 3. If two layers
        // share a name, the lower number is returned.
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count)
        return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not 0..31");
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" are layers 4 and 5 by default, giving 16 | 32 = 48. The shifted 1 is
        // unsigned so that layer 31 fits.
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
