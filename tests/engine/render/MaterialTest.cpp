/*
 * Covers shader lookup and registration, material property reads, and what reaches a recorded
 * draw. The first tests work on shaders and materials alone. The last runs a whole runtime and
 * inspects the frame kept by NullRenderBackend, so no graphics context is needed.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderService.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(Shader, FindKnowsTheBuiltInsAndNothingElse) {
    for (const char* name : {"Lit", "Unlit", "UI/Default", "UI/TutorialLayerImage"}) {
        const Ref<Shader> shader = Shader::Find(name);
        // Fatal, since the next line dereferences the shader.
        ASSERT_TRUE(shader) << name;
        EXPECT_EQ(shader->Name(), name);
    }
    EXPECT_FALSE(Shader::Find("UI/Missing"));
    EXPECT_FALSE(Shader::Find(""));
}

// Registers a renamed copy of Unlit's definition, makes a material from it, then takes the name
// away. Lookup must fail and a second Unregister must return false, while the material still
// points at the same shader object and can read its properties.
TEST(Shader, UnregisteredNamesAreGoneButMaterialsKeepTheirShader) {
    ShaderDefinition definition = Shader::Find("Unlit")->Definition();
    definition.Name = "Test/Temporary";
    Shader& shader = Shader::Register(definition);
    Material material(Shader::Find("Test/Temporary"));
    EXPECT_EQ(material.Name(), "Test/Temporary") << "a material made from a shader is named after it";
    EXPECT_TRUE(Shader::Unregister("Test/Temporary"));
    EXPECT_FALSE(Shader::Find("Test/Temporary"));
    EXPECT_FALSE(Shader::Unregister("Test/Temporary"));
    EXPECT_EQ(material.GetShader().Raw(), &shader);
    EXPECT_TRUE(material.HasProperty("_Color"));
}

// Reads of named properties: what was set, else the shader's default, else zero.
TEST(Material, NamedPropertiesReadBackWithDefaults) {
    Texture texture("Checker", 2, 2);
    Material lit(Shader::Find("Lit"));
    lit.SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
    lit.SetFloat("_Glossiness", 0.25f);
    lit.SetTexture("_MainTex", Ref<Texture>(texture));

    struct Case {
        const char* name;
        bool declared;
        Color color;
    };
    // One row for each step of the fallback: a value that was set, a default from the shader, and
    // a name known to neither, which reads as clear.
    const Case colors[] = {
        {"_EmissionColor", true, Color(1, 0.5f, 0, 1)},  // set
        {"_Color", true, Color::White()},                // the shader's default
        {"_RimColor", false, Color::Clear()},            // neither
    };
    for (const Case& c : colors) {
        EXPECT_EQ(lit.HasProperty(c.name), c.declared) << c.name;
        EXPECT_EQ(lit.GetColor(c.name), c.color) << c.name;
    }
    // Setting a name the shader does not declare still stores the value, so it can be read back.
    EXPECT_FLOAT_EQ(lit.GetFloat("_Glossiness"), 0.25f) << "undeclared values are kept";
    EXPECT_EQ(lit.GetTexture("_MainTex").Raw(), &texture);
    EXPECT_FALSE(lit.GetTexture("_BumpMap"));
}

// Unlit does not declare _EmissionColor, so setting it on the material must leave the recorded
// draw as it was: the same number of properties and still the default white.
TEST(Material, AnUndeclaredPropertyShowsNoChangeAndRaisesNoError) {
    Runtime runtime;
    LogCapture log;
    SceneObject& cameraObject = CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    Material unlit(Shader::Find("Unlit"));
    SceneObject& object = CreateObject("Board");
    object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Box"));
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(Ref<Material>(unlit));

    runtime.Step(0.02f);
    const auto& before = runtime.Service<RenderService>().BackendAs<NullRenderBackend>()->LastFrame();
    // Copied as a number before the next step, because `before` refers to the backend's own frame,
    // which the second step may overwrite.
    const auto properties = before.DrawsOf(renderer).at(0)->Properties.size();
    unlit.SetColor("_EmissionColor", Color(1, 1, 0, 1));
    runtime.Step(0.02f);

    const auto& after = runtime.Service<RenderService>().BackendAs<NullRenderBackend>()->LastFrame();
    // at(0) throws if the renderer was not drawn, so a missing draw fails the test instead of
    // passing unnoticed.
    const RecordedMeshDraw& draw = *after.DrawsOf(renderer).at(0);
    EXPECT_FALSE(draw.HasProperty("_EmissionColor"));
    EXPECT_EQ(draw.Properties.size(), properties);
    EXPECT_EQ(draw.GetColor("_Color"), Color::White());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace engine
