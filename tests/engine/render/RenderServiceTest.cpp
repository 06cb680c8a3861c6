/*
 * Steps a Runtime built inside the test and reads back the frame that RenderService made from the
 * scene. The tests tag a camera, give objects a MeshFilter and a MeshRenderer, call Step and then
 * look at the draw list, so the scene has to be complete before the step under examination. Draws
 * are expected grouped by material, then by mesh, with creation order deciding which group comes
 * first. The Runtime is declared ahead of the materials, meshes and layers of a test, so it is
 * built first and destroyed last.
 */
#include "engine/render/RenderService.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OverlayLayer.h"

namespace engine {
namespace {

// The tag is what lets the render service find this camera: an untagged one leaves the frame
// without a camera, as the test of the untagged camera below shows.
Camera& AddMainCamera(Vector3 position) {
    SceneObject& object = CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition(position);
    return object.AddComponent<Camera>();
}

TEST(RenderService, ProjectsThroughTheMainCamera) {
    Runtime runtime{RuntimeSettings{true, 540, 960}};
    RenderService& service = runtime.Service<RenderService>();
    Camera& camera = AddMainCamera({0, 0, -10});
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 world;
        Vector3 screen;
    };
    // FieldOfView 60 is the full vertical angle, so the top edge follows the tangent of half of
    // it. At depth 20 it lies 20 * tan 30, about 11.55 units, above the centre.
    const float tan30 = std::tan(30.0f * math::Deg2Rad);
    // Screen z is the distance in front of the camera, which stands at z -10, so world z 5 gives
    // 15. Orthographic size 5 is half the visible height, so y 5 lands on 960. The aspect 540 /
    // 960 = 0.5625 makes half the width 5 * 0.5625 = 2.8125, which lands on x 540.
    const Case cases[] = {
        {"orthographic centre", true, {0, 0, 0}, {270, 480, 10}},
        {"orthographic top edge", true, {0, 5, 0}, {270, 960, 10}},
        {"orthographic right edge", true, {5 * 0.5625f, 0, 5}, {540, 480, 15}},
        {"perspective centre", false, {0, 0, 10}, {270, 480, 20}},
        {"perspective top edge", false, {0, tan30 * 20, 10}, {270, 960, 20}},
        {"perspective behind", false, {1, 1, -20}, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        camera.Orthographic = c.orthographic;
        camera.OrthographicSize = 5;
        camera.FieldOfView = 60;
        const Vector3 s = camera.WorldToScreenPoint(c.world);
        // Behind the camera just the sign of the depth is checked; the x and y listed for that
        // case are not compared.
        if (c.world.z < camera.GetTransform().Position().z) {
            EXPECT_LT(s.z, 0) << c.name << ": a point behind the camera has negative depth";
            continue;
        }
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.name;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.name;
    }

    // Set before the step, because the frame takes the colour from the camera while it is being
    // built.
    camera.ClearColor = Color(0.1f, 0.2f, 0.3f, 1);
    runtime.Step(0.02f);
    const RenderFrame& frame = service.LastFrame();
    EXPECT_TRUE(frame.HasCamera);
    EXPECT_EQ(frame.Width, 540);
    EXPECT_EQ(frame.Height, 960);
    EXPECT_EQ(frame.ClearColor, camera.ClearColor);
}

// The box has a mesh and a material, so what keeps it out of the frame is the missing MainCamera
// tag. The frame still reaches the backend, which counts it as rendered.
TEST(RenderService, WithoutAMainCameraOnlyOverlaysAreListed) {
    Runtime runtime;
    Material material(Shader::Find("Lit"));
    SceneObject& object = CreateObject("Box");
    object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Box"));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(material));
    CreateObject("Untagged camera").AddComponent<Camera>();
    runtime.Step(0.02f);
    const auto* backend = runtime.Service<RenderService>().BackendAs<NullRenderBackend>();
    EXPECT_FALSE(backend->LastFrame().HasCamera);
    EXPECT_TRUE(backend->LastFrame().Meshes.empty());
    EXPECT_EQ(backend->FramesRendered(), 1);
}

TEST(RenderService, DrawsAreGroupedByMaterial) {
    Runtime runtime;
    AddMainCamera({0, 0, -10});
    // Blue goes to objects 0, 2 and 4, red to 1, 3 and 5, and the Screw mesh to 0 and 3, so both
    // materials use both meshes. Left in creation order, the list would change material five
    // times.
    Material red(Shader::Find("Lit")), blue(Shader::Find("Lit"));
    // Interleaved on purpose: the frame must still list each material's draws together.
    for (int i = 0; i < 6; ++i) {
        SceneObject& object = CreateObject("Box " + std::to_string(i));
        object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin(i % 3 == 0 ? "Screw" : "Box"));
        object.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(i % 2 ? red : blue));
    }
    runtime.Step(0.02f);
    const auto& meshes = runtime.Service<RenderService>().LastFrame().Meshes;
    ASSERT_EQ(meshes.size(), 6u);
    // Neighbours with different materials count as a material change even when their meshes differ
    // too. Two material groups give one such change, and Screw and Box inside each group give one
    // mesh change apiece, hence 1 and 2.
    int materialChanges = 0, meshChanges = 0;
    for (size_t i = 1; i < meshes.size(); ++i) {
        if (meshes[i].DrawnMaterial != meshes[i - 1].DrawnMaterial) {
            ++materialChanges;
        } else if (meshes[i].DrawnMesh != meshes[i - 1].DrawnMesh) {
            ++meshChanges;
        }
    }
    EXPECT_EQ(materialChanges, 1);
    EXPECT_EQ(meshChanges, 2) << "within a material, draws of one mesh are adjacent";
}

// Array slots lie at rising addresses, so a sort by pointer would put Material 0 first. The scene
// objects are also created from material 0 upwards. The expected 2, 1, 0 can therefore come from
// neither the addresses nor the order of the objects.
TEST(RenderService, DrawsOfOneShaderRankByCreationOrderNotByAddress) {
    Runtime runtime;
    AddMainCamera({0, 0, -10});
    // Made from the last slot to the first, so creation order runs against address order.
    std::array<std::optional<Material>, 3> materials;
    // An empty optional reserves the slot and emplace builds the object in it later, so the array
    // fixes the address while the loop chooses the moment of creation.
    std::array<std::optional<Mesh>, 2> meshes;
    for (int i = 2; i >= 0; --i)
        materials[static_cast<size_t>(i)].emplace("Material " + std::to_string(i), Shader::Find("Lit"));
    for (int i = 1; i >= 0; --i) {
        meshes[static_cast<size_t>(i)].emplace("Mesh " + std::to_string(i));
        meshes[static_cast<size_t>(i)]->SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
    }
    for (size_t m = 0; m < materials.size(); ++m) {
        for (size_t k = 0; k < meshes.size(); ++k) {
            SceneObject& object = CreateObject("Piece");
            object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*meshes[k]));
            object.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(*materials[m]));
        }
    }
    runtime.Step(0.02f);
    std::vector<std::string> order;
    for (const MeshDraw& draw : runtime.Service<RenderService>().LastFrame().Meshes)
        order.push_back(draw.DrawnMaterial->Name() + " / " + draw.DrawnMesh->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Material 2 / Mesh 1", "Material 2 / Mesh 0",
                                               "Material 1 / Mesh 1", "Material 1 / Mesh 0",
                                               "Material 0 / Mesh 1", "Material 0 / Mesh 0"}));
}

// An overlay layer that lists one empty draw tagged by its order.
class TaggedLayer : public OverlayLayer {
public:
    // Keeps a reference to the log, so the vector has to outlive the layer.
    TaggedLayer(int order, std::vector<int>& log) : _order(order), _log(log) {}
    int SortingOrder() const override { return _order; }
    // Leaves out untouched; the log entry records the moment at which the layer was asked. 1080 x
    // 1920 is the size of a Runtime made without settings, so the layer suits tests that build one
    // that way.
    void CollectOverlay(std::vector<OverlayDraw>& out, int width, int height) override {
        (void)out;
        EXPECT_EQ(width, 1080);
        EXPECT_EQ(height, 1920);
        _log.push_back(_order);
    }

private:
    int _order;
    std::vector<int>& _log;
};

TEST(RenderService, OverlayLayersDrawBySortingOrderThenRegistration) {
    Runtime runtime;
    std::vector<int> log;
    // Registered in the order 5, -1, 5, 0, so the expected log cannot be plain registration order.
    // Layer d would sort between -1 and 5, and its missing 0 shows that the removal took effect
    // before the step.
    TaggedLayer a(5, log), b(-1, log), c(5, log), d(0, log);
    RenderService& service = runtime.Service<RenderService>();
    for (TaggedLayer* layer : {&a, &b, &c, &d})
        service.AddOverlayLayer(*layer);
    service.RemoveOverlayLayer(d);
    runtime.Step(0.02f);
    EXPECT_EQ(log, (std::vector<int>{-1, 5, 5}));
}

TEST(RenderService, TheNullBackendCannotTakeAScreenshot) {
    Runtime runtime;
    runtime.Step(0.02f);
    // A try block instead of EXPECT_THROW, because the message is examined too: it has to name the
    // requested path. An exception of another type is not caught here and fails the test.
    try {
        runtime.Service<RenderService>().SaveScreenshot("/tmp/never.png");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/tmp/never.png"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace engine
