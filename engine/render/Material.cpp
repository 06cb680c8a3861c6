/*
 * Keeps property values in a list searched by id, and falls back to the shader's declared default
 * when a color, float or vector was never set. The setters go through Slot, which raises the
 * material's version and a shared change counter, so code that keeps earlier draws can notice the
 * change.
 */
#include "engine/render/Material.h"

#include "engine/render/DrawStampsInternal.h"
#include "engine/render/Texture.h"

namespace engine {

// The shader is copied, not moved, into the second argument, because its name is read in the same
// call and the order of evaluation is unspecified.
Material::Material(Ref<Shader> shader) : Material(shader ? shader->Name() : "Material", shader) {}

Material::Material(std::string name, Ref<Shader> shader)
    : Object(std::move(name)), _shader(std::move(shader)) {}

Material::~Material() {
    ++detail::DrawStamps::AssetsReleased;
}

// Values set earlier stay in the list and apply to the new shader wherever it declares the same
// ids.
void Material::SetShader(Ref<Shader> shader) {
    _shader = std::move(shader);
    ++_version;
    ++detail::DrawStamps::ShadersSwapped;
    ++detail::DrawStamps::MaterialsChanged;
}

std::unique_ptr<Material> Material::CreateInstance() const {
    auto copy = std::make_unique<Material>(Name() + " (Instance)", _shader);
    // Copying the list directly leaves the new material with its own version and draw serial from
    // construction.
    copy->_properties = _properties;
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    return _shader && _shader->HasProperty(PropertyToId(name));
}

const MaterialProperty* Material::FindSet(int id) const {
    for (const MaterialProperty& p : _properties) {
        if (p.Id == id)
            return &p;
    }
    return nullptr;
}

// Finds or adds the slot and counts the change before the caller writes the value. Use the
// reference at once: adding another slot can move the list.
MaterialProperty& Material::Slot(int id, MaterialPropertyType type) {
    ++_version;
    ++detail::DrawStamps::MaterialsChanged;
    for (MaterialProperty& p : _properties) {
        if (p.Id == id) {
            p.Type = type;
            return p;
        }
    }
    MaterialProperty& p = _properties.emplace_back();
    p.Id = id;
    p.Type = type;
    return p;
}

void Material::SetColor(int id, Color value) {
    Slot(id, MaterialPropertyType::Color).ColorValue = value;
}
void Material::SetFloat(int id, float value) {
    Slot(id, MaterialPropertyType::Float).FloatValue = value;
}
void Material::SetVector(int id, Vector4 value) {
    Slot(id, MaterialPropertyType::Vector).VectorValue = value;
}
void Material::SetTexture(int id, Ref<Texture> value) {
    Slot(id, MaterialPropertyType::Texture).TextureValue = std::move(value);
}

Color Material::GetColor(int id) const {
    if (const MaterialProperty* p = FindSet(id))
        return p->ColorValue;
    if (const ShaderPropertyInfo* info = _shader ? _shader->FindProperty(id) : nullptr)
        return info->DefaultColor;
    return Color::Clear();
}

float Material::GetFloat(int id) const {
    if (const MaterialProperty* p = FindSet(id))
        return p->FloatValue;
    if (const ShaderPropertyInfo* info = _shader ? _shader->FindProperty(id) : nullptr)
        return info->DefaultFloat;
    return 0;
}

Vector4 Material::GetVector(int id) const {
    if (const MaterialProperty* p = FindSet(id))
        return p->VectorValue;
    if (const ShaderPropertyInfo* info = _shader ? _shader->FindProperty(id) : nullptr)
        return info->DefaultVector;
    return {};
}

Ref<Texture> Material::GetTexture(int id) const {
    if (const MaterialProperty* p = FindSet(id))
        return p->TextureValue;
    return {};
}

}  // namespace engine
