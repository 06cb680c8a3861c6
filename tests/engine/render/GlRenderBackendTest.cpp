/*
 * Renders small scenes through a headless OpenGL ES context and checks the pixels that come back,
 * along with the number of draw calls. The ScreenshotScene fixture builds one scene of boxes plus
 * a QuadLayer overlay, and its tests step the runtime and read the frame as a PNG or directly from
 * the backend. The overlay batching test builds its own runtime for each case. Pixel rows count
 * from the bottom, four bytes to a pixel. Where no context can be created, the tests are skipped.
 */
#include "engine/render/GlRenderBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayLayer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

// Screen-space quads in one material, drawn over the scene.
class QuadLayer : public OverlayLayer {
public:
    // Keeps a reference, so the material must outlive the layer.
    explicit QuadLayer(Material& material) : _material(material) {}
    /// A quad in the layer's material, or in `material` when given.
    void AddQuad(float x0, float y0, float x1, float y1, Color32 color, Material* material = nullptr) {
        _quadMaterials.push_back(material ? material : &_material);
        // Corners run bottom-left, top-left, top-right, bottom-right, which is the order the index
        // list relies on. The colour is stored per vertex, so quads of different colours can still
        // share a material and a batch.
        for (Vector2 p : {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}}) {
            _vertices.push_back({{p.x, p.y, 0}, color, {0, 0, 0, 0}});
        }
        _indices.push_back({0, 1, 2, 2, 3, 0});  // each draw indexes its own four vertices
    }
    int SortingOrder() const override { return 0; }
    // Hands out pointers into the layer's own vectors: quad i owns vertices i * 4 to i * 4 + 3. A
    // later AddQuad may reallocate _vertices, so none may be added while the collected draws are
    // in use.
    void CollectOverlay(std::vector<OverlayDraw>& out, int, int) override {
        for (size_t i = 0; i < _indices.size(); ++i) {
            OverlayDraw& d = out.emplace_back();
            d.Vertices = &_vertices[i * 4];
            d.VertexCount = 4;
            d.Indices = _indices[i].data();
            d.IndexCount = 6;
            d.DrawnMaterial = _quadMaterials[i];
        }
    }

private:
    Material& _material;
    std::vector<Material*> _quadMaterials;
    std::vector<UIVertex> _vertices;
    std::vector<std::vector<uint32_t>> _indices;
};

// A fixed scene on a 180 x 320 screen; an orthographic camera shows 32 pixels per world unit
// with the world origin at pixel (90, 160).
class ScreenshotScene : public ::testing::Test {
protected:
    // A skip here also skips the test body, so the tests can count on a working backend.
    void SetUp() override {
        std::string error;
        auto backend = GlRenderBackend::CreateHeadless(&error);
        if (!backend)
            GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << error;
        runtime.Service<RenderService>().SetBackend(std::move(backend));

        SceneObject& cameraObject = CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.Orthographic = true;
        // Half the visible height in world units: 320 pixels / (2 * 5) gives the 32 pixels per
        // unit. A box at world (2, 3) is therefore centred on pixel (90 + 64, 160 + 96) = (154,
        // 256).
        camera.OrthographicSize = 5;
        camera.ClearColor = Color(0, 0, 1, 1);

        red.SetColor("_Color", Color(1, 0, 0, 1));
        // With a black base colour, the green seen on this box can come only from emission.
        glowing.SetColor("_Color", Color::Black());
        glowing.SetColor("_EmissionColor", Color(0, 1, 0, 1));
        AddBox("Red", {0, 0, 0}, {2, 2, 1}, red);
        AddBox("Glowing", {2, 3, 0}, {1, 1, 1}, glowing);
        for (float x : {-2.0f, 0.0f, 2.0f})
            AddBox("White", {x, -3, 0}, {1, 1, 1}, white);

        overlay.AddQuad(10, 280, 40, 310, {255, 255, 0, 255});
        overlay.AddQuad(85, 155, 95, 165, {255, 0, 255, 255});
        runtime.Service<RenderService>().AddOverlayLayer(overlay);
    }

    // The built-in box is one unit wide, so the scale is also the size in world units: the red
    // box, scaled by 2, covers 64 pixels, x from 58 to 122.
    void AddBox(const char* name, Vector3 position, Vector3 scale, Material& material) {
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Box"));
        object.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(material));
    }

    Runtime runtime{RuntimeSettings{true, 180, 320}};
    Material red{Shader::Find("Unlit")}, white{Shader::Find("Unlit")}, glowing{Shader::Find("Lit")};
    // Declared before overlay, which refers to it, so that it is destroyed after it.
    Material ui{Shader::Find("UI/Default")};
    QuadLayer overlay{ui};
};

TEST_F(ScreenshotScene, KnownPixelsHaveTheirColours) {
    // Capturing starts before the step so that errors logged while rendering are caught too.
    LogCapture log;
    runtime.Step(0.02f);
    // The process id keeps test runs in parallel from overwriting each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("screenshot-" + std::to_string(::getpid()) + ".png"))
            .string();
    runtime.Service<RenderService>().SaveScreenshot(path);
    const PngImage image = LoadPng(path);
    std::filesystem::remove(path);
    // Fatal on mismatch, because the offsets below assume rows of 180 pixels.
    ASSERT_EQ(image.Width, 180);
    ASSERT_EQ(image.Height, 320);

    struct Case {
        const char* what;
        int x, y;  // from the bottom-left
        Color32 expected;
    };
    const Case cases[] = {
        {"clear colour", 5, 5, {0, 0, 255, 255}},
        {"unlit box", 70, 140, {255, 0, 0, 255}},
        {"emission on a black lit box", 154, 256, {0, 255, 0, 255}},
        {"instanced box, left", 26, 64, {255, 255, 255, 255}},
        {"instanced box, right", 154, 64, {255, 255, 255, 255}},
        {"UI quad near the top", 25, 295, {255, 255, 0, 255}},
        {"UI quad over the scene", 90, 160, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // Row first, then column: pixel (26, 64) starts at byte (64 * 180 + 26) * 4 = 46184.
        const size_t o = (static_cast<size_t>(c.y) * 180 + static_cast<size_t>(c.x)) * 4;
        const Color32 got{image.Rgba[o], image.Rgba[o + 1], image.Rgba[o + 2], image.Rgba[o + 3]};
        // Allows a rounding difference of 2 per channel. Alpha is not compared.
        auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        EXPECT_TRUE(near(got.r, c.expected.r) && near(got.g, c.expected.g) && near(got.b, c.expected.b))
            << c.what << ": got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ")";
    }
    // Three materials, the three white boxes in one instanced call, both UI quads in one batch.
    EXPECT_EQ(runtime.Service<RenderService>().Backend().DrawCalls(), 4);
    EXPECT_TRUE(log.Errors().empty());
}

// The first step draws the box in green; only then is the material changed. A backend that reused
// the earlier values would still show green at the box's centre, pixel (154, 256).
TEST_F(ScreenshotScene, AChangedMaterialShowsInTheNextFrame) {
    runtime.Step(0.02f);
    glowing.SetColor("_EmissionColor", Color(1, 0, 0, 1));
    runtime.Step(0.02f);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(runtime.Service<RenderService>().Backend().ReadPixels(pixels, width, height));
    const size_t o = (static_cast<size_t>(256) * 180 + 154) * 4;
    EXPECT_EQ(pixels[o], 255);
    EXPECT_EQ(pixels[o + 1], 0);
}

// Multisampled frames: the edge of a turned box blends into the clear colour over partly covered
// pixels. A soft shadow in front of the red box darkens it by its alpha, drawn after the opaque box
// whatever the order of the renderers.
TEST_F(ScreenshotScene, EdgesAreSmoothedAndShadowsBlendOverWhatLiesBehind) {
    SceneObject& turned = CreateObject("Turned");
    turned.GetTransform().SetPosition({-2, 3, 0});
    turned.GetTransform().SetRotation(Quaternion::Euler({0, 0, 30}));
    turned.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin("Box"));
    turned.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(red));
    // The test owns this mesh and the filter gets a reference to the raw pointer, so it must stay
    // alive through the step.
    const std::unique_ptr<Mesh> softShadow = primitives::CreateSoftShadow({1, 1}, 0.1f, 0.1f);
    Material shade{Shader::Find("Shadow")};
    shade.SetColor("_Color", Color(0, 0, 0, 0.5f));
    SceneObject& shadow = CreateObject("Shadow");
    // The red box's front face is at z = -0.5 and the camera at z = -10, so the shadow lies
    // between them.
    shadow.GetTransform().SetPosition({0, 0, -1});
    shadow.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(softShadow.get()));
    shadow.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(shade));
    runtime.Step(0.02f);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(runtime.Service<RenderService>().Backend().ReadPixels(pixels, width, height));
    auto at = [&](int x, int y) {
        return &pixels[(static_cast<size_t>(y) * 180 + static_cast<size_t>(x)) * 4];
    };
    int blended = 0;
    // The turned box is centred on pixel (26, 256) and reaches about 22 pixels each way, so this
    // window holds it whole. The yellow quad enters the window from row 280, but its blue is 0 and
    // it is not counted.
    for (int y = 230; y < 290; ++y) {
        for (int x = 0; x < 60; ++x) {
            const uint8_t* p = at(x, y);
            // A pixel counts when it has a middling amount of both red (the box) and blue (the
            // clear colour).
            blended += p[0] > 30 && p[0] < 225 && p[2] > 30 && p[2] < 225;
        }
    }
    EXPECT_GT(blended, 40) << "partly covered pixels along the turned box's edges";
    // Half of 255 is left under an alpha of 0.5. The point avoids the magenta quad, which ends at
    // x = 95.
    EXPECT_NEAR(at(100, 150)[0], 128, 6) << "the red box under half a shadow";
    // The shadow reaches 0.6 units, or 19.2 pixels, from the centre, so it starts at about x =
    // 70.8 and this pixel stays clear of it.
    EXPECT_NEAR(at(70, 140)[0], 255, 2) << "the red box beside the shadow";
}

// Overlay draws of one material batch across draws of another unless those overlap them, so what
// covers what stays as drawn.
TEST(OverlayBatching, DrawsJoinAcrossOthersThatDoNotOverlapThem) {
    struct Case {
        const char* Name;
        float ThirdX0;  // the third quad (material A) starts here; the second (B) covers 30..50
        int DrawCalls;
    };
    // Starting at 60, the third quad misses the second and can join the first: A with two quads,
    // then B. Starting at 40, it overlaps 40..50 and must come after B, which makes A, B, A.
    const Case cases[] = {{"apart", 60, 2}, {"over the second", 40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Runtime runtime{RuntimeSettings{true, 180, 320}};
        std::string error;
        auto backend = GlRenderBackend::CreateHeadless(&error);
        if (!backend)
            GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << error;
        RenderService& service = runtime.Service<RenderService>();
        service.SetBackend(std::move(backend));
        // Both use the same shader but are separate materials, and it is the material that splits
        // batches.
        Material a{Shader::Find("UI/Default")}, b{Shader::Find("UI/Default")};
        QuadLayer layer{a};
        layer.AddQuad(0, 0, 20, 20, {255, 0, 0, 255});
        layer.AddQuad(30, 0, 50, 20, {0, 255, 0, 255}, &b);
        layer.AddQuad(c.ThirdX0, 0, c.ThirdX0 + 20, 20, {0, 0, 255, 255});
        service.AddOverlayLayer(layer);
        runtime.Step(0.02f);
        EXPECT_EQ(service.Backend().DrawCalls(), c.DrawCalls);
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(service.Backend().ReadPixels(pixels, width, height));
        const size_t o = (static_cast<size_t>(10) * 180 + 45) * 4;  // inside the second quad
        // Column 45 belongs to the third quad only when that starts at 40, and then its blue must
        // hide the green.
        const bool thirdOnTop = c.ThirdX0 <= 45;
        EXPECT_EQ(int(pixels[o + 1]), thirdOnTop ? 0 : 255);
        EXPECT_EQ(int(pixels[o + 2]), thirdOnTop ? 255 : 0);
        // The layer is destroyed before the runtime, which is declared earlier, so it is taken out
        // of the service first.
        service.RemoveOverlayLayer(layer);
    }
}

}  // namespace
}  // namespace engine
