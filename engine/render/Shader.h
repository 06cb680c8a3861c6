#pragma once
// engine::Shader: a named GLSL ES 3.00 program with the material properties it reads. Shaders are
// registered by name and live until the process ends; Find gives none for an unknown name.
//
// Built-in shaders:
//   "Lit"                   3D meshes: _Color x _MainTex, one directional light plus ambient, plus
//                           _EmissionColor added unlit (the emission flash shows through it).
//   "Unlit"                 3D meshes: _Color x _MainTex.
//   "Unlit/Transparent"     the same, alpha blended (text drawn in the world).
//   "UI/Default"            UI graphics: vertex colour x _MainTex x _Color, alpha blended.
//   "UI/TutorialLayerImage" the tutorial guard layer: _Color where the vertex alpha is 0 (guard
//                           strips); over the sprite area _Color fades out where the target sprite
//                           (_MainTex) is opaque, so the target shows through the hole.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/DrawSerial.h"
#include "engine/render/MaterialProperty.h"

namespace engine {

/// Which vertex stream a shader reads: model-space meshes or screen-space UI vertices.
enum class ShaderStage { Mesh, Overlay };

struct ShaderPropertyInfo {
    std::string Name;
    MaterialPropertyType Type = MaterialPropertyType::Color;
    Color DefaultColor = Color::White();
    float DefaultFloat = 0;
    Vector4 DefaultVector;
};

/// Everything that defines a shader. Mesh shaders get attributes a_Position (0), a_Normal (1),
/// a_Uv (2) and the instance's model matrix a_Model (3..6), and uniforms u_ViewProjection,
/// u_LightDirection (towards the light), u_LightColor, u_AmbientColor. Overlay shaders get
/// a_Position (0, screen pixels), a_Color (1), a_Uv (2, vec4) and u_Projection. Each declared
/// property is a uniform of the same name (vec4 for colours and vectors, float, sampler2D).
struct ShaderDefinition {
    std::string Name;
    ShaderStage Stage = ShaderStage::Mesh;
    std::string VertexSource;
    std::string FragmentSource;
    std::vector<ShaderPropertyInfo> Properties;
    bool AlphaBlend = false;
};

class Shader : public Object {
public:
    ENGINE_OBJECT_TYPE(Shader)

    /// The shader registered under `name`, or none.
    static Ref<Shader> Find(std::string_view name);
    /// Registers (or replaces, for later Finds) a shader; returns it.
    static Shader& Register(ShaderDefinition definition);
    /// Removes a name from lookup; materials that use the shader keep it. False if unknown.
    static bool Unregister(std::string_view name);

    const ShaderDefinition& Definition() const { return _definition; }
    ShaderStage Stage() const { return _definition.Stage; }
    /// The declared property with this id, or nullptr.
    const ShaderPropertyInfo* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    /// Property ids in declaration order (parallel to Definition().Properties).
    const std::vector<int>& PropertyIds() const { return _propertyIds; }
    /// Creation order among render assets: the draw list ranks shaders by it.
    uint64_t DrawSerial() const { return _drawSerial; }

    explicit Shader(ShaderDefinition definition);
    ~Shader() override;

private:
    ShaderDefinition _definition;
    std::vector<int> _propertyIds;
    uint64_t _drawSerial = NextDrawSerial();
};

}  // namespace engine
