/*
 * Holds the GLSL ES 3.00 sources of the built-in shaders and builds the list that ties each to its
 * name, stage and properties. The six definitions share two vertex shaders, one for meshes and one
 * for overlays, and differ mainly in the fragment shader. A fragment shader's inputs must match
 * its vertex shader's outputs, and the property names in the list are the uniform names in the
 * sources, so either side has to change with the other.
 */
#include "engine/render/BuiltinShadersInternal.h"

namespace engine {
namespace {

// The model matrix is an attribute, not a uniform, and as a mat4 it fills locations 3 to 6.
// Normals use the inverse transpose so that they stay perpendicular under uneven scaling: with a
// scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0). The length is not restored here;
// kLitFragment normalizes it.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in mat4 a_Model;
uniform mat4 u_ViewProjection;
out vec3 v_Normal;
out vec2 v_Uv;
void main() {
    v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
    v_Uv = a_Uv;
    gl_Position = u_ViewProjection * a_Model * vec4(a_Position, 1.0);
}
)";

// Diffuse light is greatest where the normal lines up with u_LightDirection, and is clamped at
// zero for surfaces facing away. With ambient 0.2, light 0.8 and a diffuse term of 0.5, albedo is
// scaled by 0.6. Emission is added afterwards, so it shows without any light.
constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_Normal;
in vec2 v_Uv;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_Uv) * _Color;
    float diffuse = max(dot(normalize(v_Normal), normalize(u_LightDirection)), 0.0);
    vec3 lit = albedo.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * diffuse);
    o_Color = vec4(lit + _EmissionColor.rgb, albedo.a);
}
)";

constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_Normal;
in vec2 v_Uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_Uv) * _Color;
}
)";

// A soft shadow: _Color with its alpha scaled by the mesh's coverage in u (CreateSoftShadow).
constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec3 v_Normal;
in vec2 v_Uv;
uniform vec4 _Color;
out vec4 o_Color;
void main() {
    float coverage = smoothstep(0.0, 1.0, clamp(v_Uv.x, 0.0, 1.0));
    o_Color = vec4(_Color.rgb, _Color.a * coverage);
}
)";

// Attribute locations differ from the mesh shader's: location 1 is a colour here, not a normal.
// The position's z is replaced by 0, so it cannot order overlays by depth, and only the first two
// components of a_Uv go on.
constexpr const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec4 a_Uv;
uniform mat4 u_Projection;
out vec4 v_Color;
out vec2 v_Uv;
void main() {
    v_Color = a_Color;
    v_Uv = a_Uv.xy;
    gl_Position = u_Projection * vec4(a_Position.xy, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec4 v_Color;
in vec2 v_Uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = v_Color * texture(_MainTex, v_Uv) * _Color;
}
)";

// Guard strips carry vertex alpha 0 and draw _Color; the sprite area carries alpha 1 and lets the
// target through where its sprite is opaque.
constexpr const char* kGuardLayerFragment = R"(#version 300 es
precision mediump float;
in vec4 v_Color;
in vec2 v_Uv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    float hole = v_Color.a * texture(_MainTex, v_Uv).a;
    o_Color = vec4(_Color.rgb, _Color.a * (1.0 - hole));
}
)";

// The braces are matched by position, so the order has to follow the declaration of
// ShaderPropertyInfo.
ShaderPropertyInfo ColorProperty(const char* name, Color value) {
    return {name, MaterialPropertyType::Color, value, 0, {}};
}
ShaderPropertyInfo TextureProperty(const char* name) {
    return {name, MaterialPropertyType::Texture, Color::White(), 0, {}};
}

}  // namespace

std::vector<ShaderDefinition> BuiltinShaderDefinitions() {
    std::vector<ShaderDefinition> shaders;
    // Emission defaults to black, which adds nothing to the lit colour until a material sets it.
    shaders.push_back({"Lit",
                       ShaderStage::Mesh,
                       kMeshVertex,
                       kLitFragment,
                       {ColorProperty("_Color", Color::White()),
                        ColorProperty("_EmissionColor", Color::Black()), TextureProperty("_MainTex")},
                       false});
    shaders.push_back({"Unlit",
                       ShaderStage::Mesh,
                       kMeshVertex,
                       kUnlitFragment,
                       {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")},
                       false});
    // Has no _MainTex because its fragment shader samples no texture. With the default alpha of
    // 0.4, a u of 0.25 gives a coverage of about 0.156 and a final alpha of about 0.06.
    shaders.push_back({"Shadow",
                       ShaderStage::Mesh,
                       kMeshVertex,
                       kShadowFragment,
                       {ColorProperty("_Color", Color{0, 0, 0, 0.4f})},
                       true});
    // Uses the same sources and properties as "Unlit"; only the name and the final flag differ.
    shaders.push_back({"Unlit/Transparent",
                       ShaderStage::Mesh,
                       kMeshVertex,
                       kUnlitFragment,
                       {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")},
                       true});
    shaders.push_back({"UI/Default",
                       ShaderStage::Overlay,
                       kOverlayVertex,
                       kUiFragment,
                       {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")},
                       true});
    // Only the alpha of the sprite and of the vertex colour matters here. A strip with vertex
    // alpha 0 keeps the full _Color alpha, while in the sprite area a texel alpha of 0.25 leaves
    // 0.75 of it and an opaque texel leaves none.
    shaders.push_back({"UI/TutorialLayerImage",
                       ShaderStage::Overlay,
                       kOverlayVertex,
                       kGuardLayerFragment,
                       {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")},
                       true});
    return shaders;
}

}  // namespace engine
