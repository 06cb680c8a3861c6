#pragma once
// engine::Material: an asset that pairs a shader with named property values. Values may be set
// for any name: a property the shader does not declare is stored but shows no change, and no
// error is raised. Reading a property that was never set gives the shader's default for it, or
// zero (transparent black, 0, no texture) when the shader does not declare it.
//
// Ownership: authored materials belong to whoever loaded or built them (the asset store, a test);
// per-renderer instances belong to their renderer (Renderer.h). Refer to materials through
// Ref<Material>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/DrawSerial.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material : public Object {
public:
    ENGINE_OBJECT_TYPE(Material)

    /// A material drawn with `shader`, named after it; `shader` may be none (nothing is drawn).
    explicit Material(Ref<Shader> shader);
    Material(std::string name, Ref<Shader> shader);
    ~Material() override;

    /// A copy with the same shader and values, named "<name> (Instance)".
    std::unique_ptr<Material> CreateInstance() const;

    const Ref<Shader>& GetShader() const { return _shader; }
    void SetShader(Ref<Shader> shader);
    /// Whether the shader declares the property.
    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, Color value) { SetColor(PropertyToId(name), value); }
    void SetColor(int id, Color value);
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    Color GetColor(int id) const;

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    float GetFloat(int id) const;

    void SetVector(std::string_view name, Vector4 value) { SetVector(PropertyToId(name), value); }
    void SetVector(int id, Vector4 value);
    Vector4 GetVector(std::string_view name) const { return GetVector(PropertyToId(name)); }
    Vector4 GetVector(int id) const;

    void SetTexture(std::string_view name, Ref<Texture> value) {
        SetTexture(PropertyToId(name), std::move(value));
    }
    void SetTexture(int id, Ref<Texture> value);
    Ref<Texture> GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    Ref<Texture> GetTexture(int id) const;

    /// The values set on this material, in the order first set.
    const std::vector<MaterialProperty>& Properties() const { return _properties; }
    /// The value set for `id`, or nullptr.
    const MaterialProperty* FindSet(int id) const;
    /// Grows on every change of the shader or a value, so a backend can keep what it drew last.
    unsigned Version() const { return _version; }
    /// Creation order among render assets: draws that tie on their shader rank by it.
    uint64_t DrawSerial() const { return _drawSerial; }

private:
    MaterialProperty& Slot(int id, MaterialPropertyType type);

    Ref<Shader> _shader;
    std::vector<MaterialProperty> _properties;
    unsigned _version = 1;
    uint64_t _drawSerial = NextDrawSerial();
};

}  // namespace engine
