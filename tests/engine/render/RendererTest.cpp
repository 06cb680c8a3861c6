/*
 * Checks how a renderer's shared material list differs from the instances it makes for itself.
 * SharedMaterial returns what the list holds and copies nothing, while the first call of Material
 * or Materials replaces the entry with an instance that belongs to that renderer, so the order of
 * the two reads matters. The fixture puts two renderers on one authored material to show that a
 * change through one leaves the other alone. The effect on drawing is read from what
 * NullRenderBackend records during Step.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

// Two renderers that share one authored material, seen by a main camera.
class SharedMaterialScene : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the runtime and the authored material
    // already exist when the objects are created.
    SharedMaterialScene() {
        SceneObject& cameraObject = CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        first = &MakeRenderer("First");
        second = &MakeRenderer("Second");
    }

    MeshRenderer& MakeRenderer(const char* name) {
        SceneObject& object = CreateObject(name);
        object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Box"));
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(Ref<Material>(*authored));
        return renderer;
    }

    // Reads the last rendered frame, so a step must have run since the change under test. It
    // throws on zero or several draws because gtest's fatal assertions need a function returning
    // void; the exception ends the test as a failure.
    const RecordedMeshDraw& DrawOf(const Renderer& renderer) {
        auto draws =
            runtime.Service<RenderService>().BackendAs<NullRenderBackend>()->LastFrame().DrawsOf(renderer);
        if (draws.size() != 1)
            throw std::logic_error("expected one draw of " + renderer.Owner().Name());
        return *draws[0];
    }

    // Declared first, so it is built before the material and destroyed after it.
    Runtime runtime{RuntimeSettings{true, 540, 960}};
    std::unique_ptr<Material> authored = std::make_unique<Material>("Slot", Shader::Find("Lit"));
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
};

TEST_F(SharedMaterialScene, FirstReadOfMaterialsMakesOwnInstances) {
    // This has to come before the first call of Materials, which puts the instance into the list
    // and would make the comparison fail.
    EXPECT_EQ(first->SharedMaterial().Raw(), authored.get()) << "reading the shared list copies nothing";

    const Ref<Material> instance = first->Materials().at(0);
    ASSERT_TRUE(instance);
    EXPECT_NE(instance.Raw(), authored.get());
    EXPECT_EQ(instance->Name(), "Slot (Instance)");
    EXPECT_EQ(first->Materials().at(0), instance) << "later reads return the same instance";
    EXPECT_EQ(first->Material(), instance);
    EXPECT_EQ(first->SharedMaterial(), instance) << "the list now holds the instance";
    EXPECT_EQ(second->SharedMaterial().Raw(), authored.get());

    // The colour goes to the instance alone: after the step the first renderer draws with yellow
    // emission, while the second one and the authored material still give black.
    instance->SetColor("_EmissionColor", Color(1, 1, 0, 1));
    runtime.Step(0.02f);
    EXPECT_EQ(DrawOf(*first).GetColor("_EmissionColor"), Color(1, 1, 0, 1));
    EXPECT_EQ(DrawOf(*second).GetColor("_EmissionColor"), Color::Black())
        << "the other renderer keeps the default";
    EXPECT_EQ(authored->GetColor("_EmissionColor"), Color::Black());
}

TEST_F(SharedMaterialScene, InstancesCarryTheAuthoredValuesAndLiveWithTheRenderer) {
    // Set before the first read of Material, because the instance takes over the authored values
    // when it is made.
    authored->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1));
    const Ref<Material> instance = second->Material();
    EXPECT_EQ(instance->GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1));

    // The instance belongs to the renderer, so destroying the object ends it and the Ref then
    // tests false. The step gives the destruction a frame to take effect. The authored material
    // belongs to the fixture and stays alive.
    Destroy(second->Owner());
    runtime.Step(0.02f);
    EXPECT_FALSE(instance) << "the instance went with its renderer";
    EXPECT_TRUE(authored->IsAlive());
}

// Assigning a shared material puts it in place of the instance, so the next read copies again,
// this time from the replacement, as the Unlit shader shows. The switch does not free the old
// instance, since callers may still hold a Ref to it.
TEST_F(SharedMaterialScene, SettingSharedMaterialsStartsOver) {
    const Ref<Material> oldInstance = first->Material();
    Material replacement("Other", Shader::Find("Unlit"));
    first->SetSharedMaterial(Ref<Material>(replacement));
    EXPECT_EQ(first->SharedMaterial().Raw(), &replacement);
    const Ref<Material> fresh = first->Material();
    EXPECT_NE(fresh.Raw(), &replacement);
    EXPECT_EQ(fresh->GetShader()->Name(), "Unlit");
    EXPECT_TRUE(oldInstance) << "an instance handed out earlier stays valid";
}

// With no material set, the single getters return an empty Ref instead of throwing, while the list
// is empty and at(0) raises the standard exception.
TEST(RendererMaterials, EmptyListGivesNoneAndAnIndexError) {
    Runtime runtime;
    MeshRenderer& renderer = CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.Material());
    EXPECT_FALSE(renderer.SharedMaterial());
    EXPECT_THROW((void)renderer.Materials().at(0), std::out_of_range);
}

TEST(RendererMaterials, DisabledAndMeshlessRenderersAreNotDrawn) {
    Runtime runtime;
    SceneObject& cameraObject = CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    Material material(Shader::Find("Lit"));
    struct Case {
        const char* name;
        bool hasMesh, enabled, active;
        size_t expectedDraws;
    };
    // Each row after the first turns off one condition, so a failing row names the condition that
    // was ignored.
    const Case cases[] = {
        {"drawn", true, true, true, 1},
        {"no mesh", false, true, true, 0},
        {"disabled", true, false, true, 0},
        {"inactive object", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SceneObject& object = CreateObject(c.name);
        // The meshless case gets no MeshFilter at all, rather than a filter without a mesh.
        if (c.hasMesh)
            object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Cylinder"));
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(Ref<Material>(material));
        renderer.SetEnabled(c.enabled);
        object.SetActive(c.active);
        runtime.Step(0.02f);
        const auto* backend = runtime.Service<RenderService>().BackendAs<NullRenderBackend>();
        EXPECT_EQ(backend->LastFrame().DrawsOf(renderer).size(), c.expectedDraws) << c.name;
        // The object goes, with a step to let that happen, before the next case builds its own.
        Destroy(object);
        runtime.Step(0.02f);
    }
}

}  // namespace
}  // namespace engine
