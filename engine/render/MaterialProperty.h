#pragma once
// Named material properties ("_Color", "_EmissionColor", "_MainTex", ...). Names are interned to
// small integer ids once, so per-frame work compares ints, never strings.

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

enum class MaterialPropertyType { Color, Float, Vector, Texture };

/// The id of a property name; the same name always gives the same id in one process.
int PropertyToId(std::string_view name);
/// The name interned as `id`; throws std::out_of_range for an id never handed out.
const std::string& PropertyName(int id);

/// One property value as a material holds it (only the member of `Type` is meaningful).
struct MaterialProperty {
    int Id = -1;
    MaterialPropertyType Type = MaterialPropertyType::Color;
    Color ColorValue;
    float FloatValue = 0;
    Vector4 VectorValue;
    Ref<Texture> TextureValue;

    const std::string& Name() const { return PropertyName(Id); }
};

}  // namespace engine
