/*
 * Checks how a canvas turns the screen size into a scale factor, and how the graphics under it
 * become the draws of a frame. The scaler's arithmetic is tested on its own from a table. The
 * other tests share a fixture that builds one scaled canvas: they add graphics to it, step the
 * runtime once and read the frame that the null backend recorded. A graphic that logs its rebuild
 * steps shows which parts of the work a change triggers, and that a failure in one graphic leaves
 * the others drawn.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderService.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {

// Records the order of its rebuild steps, and can be told to fail its mesh generation.
class RecordingGraphic : public Graphic {
public:
    ENGINE_OBJECT_TYPE(RecordingGraphic)
    std::vector<std::string> Steps;
    // Set before the first step, since the mesh is generated while the runtime steps.
    bool Fail = false;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        // Noted before the throw, so a failed attempt still leaves its step in the list.
        Steps.push_back("mesh");
        if (Fail)
            throw std::runtime_error("mesh generation failed");
        // The base call fills the mesh as usual, so the recorder draws like a plain graphic when
        // it isn't told to fail.
        Graphic::OnPopulateMesh(vh);
    }
    void UpdateMaterial() override {
        Steps.push_back("material");
        Graphic::UpdateMaterial();
    }
};

TEST(CanvasScaler, ScaleFactorFollowsTheScreen) {
    struct Case {
        const char* name;
        CanvasScaleMode mode;
        int width, height;
        float match;
        float expected;
    };
    // At 2160 x 1920 the width ratio is 2 and the height ratio is 1. Matching halfway blends their
    // logarithms, 2^(0.5 * 1 + 0.5 * 0) = 1.4142, where a plain average would give 1.5.
    const float root2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"reference size", CanvasScaleMode::ScaleWithScreenSize, 1080, 1920, 0, 1},
        {"half size", CanvasScaleMode::ScaleWithScreenSize, 540, 960, 0.3f, 0.5f},
        {"twice as wide, match width", CanvasScaleMode::ScaleWithScreenSize, 2160, 1920, 0, 2},
        {"twice as wide, match height", CanvasScaleMode::ScaleWithScreenSize, 2160, 1920, 1, 1},
        {"twice as wide, halfway", CanvasScaleMode::ScaleWithScreenSize, 2160, 1920, 0.5f, root2},
        {"no screen", CanvasScaleMode::ScaleWithScreenSize, 0, 0, 0, 1},
        {"constant pixel size", CanvasScaleMode::ConstantPixelSize, 2160, 1920, 0, 1.5f},
    };
    Runtime runtime;
    CanvasScaler& scaler = CreateUIObject("Canvas").AddComponent<CanvasScaler>();
    // Only the constant pixel size row expects this value; the rows that scale with the screen
    // must ignore it.
    scaler.ScaleFactor = 1.5f;
    for (const Case& c : cases) {
        scaler.ScaleMode = c.mode;
        scaler.MatchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.expected, 1e-5f) << c.name;
    }
}

// An overlay canvas on a 1080 x 1920 screen scaled from a 540 x 960 reference: factor 2.
class OverlayCanvas : public ::testing::Test {
protected:
    // The runtime member is initialised before this body runs, so objects can be created here. The
    // reference resolution is set before the first step, and 1080 / 540 and 1920 / 960 both give
    // 2, whatever the match value.
    OverlayCanvas() {
        SceneObject& object = CreateUIObject("Canvas");
        object.AddComponent<CanvasScaler>().ReferenceResolution = {540, 960};
        canvas = &object.AddComponent<Canvas>();
    }

    template <class T = Image>
    T& AddGraphic(const char* name, Transform& parent, Vector2 position, Vector2 size) {
        // Both anchors and the pivot sit at the parent's bottom-left corner. The position is then
        // the offset of the graphic's own bottom-left corner, and the size delta is its whole
        // size, both in canvas units and not in pixels. The cast to a reference throws if the
        // object has no RectTransform.
        SceneObject& object = CreateUIObject(name, &parent);
        auto& rect = dynamic_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object.AddComponent<T>();
    }

    const RecordedFrame& Draw() {
        // One step is enough to update the canvas, rebuild what is dirty and record the draws. The
        // result refers to the backend's own frame, so the tests read it before they step again.
        runtime.Step(0.02f);
        return runtime.Service<RenderService>().BackendAs<NullRenderBackend>()->LastFrame();
    }

    Runtime runtime{RuntimeSettings{true, 1080, 1920}};
    Canvas* canvas = nullptr;
};

TEST_F(OverlayCanvas, WorldCoordinatesAreScreenPixels) {
    // In pixels the rectangle runs from (10 * 2, 20 * 2) = (20, 40) to (20 + 50 * 2, 40 + 25 * 2)
    // = (120, 90).
    Image& image = AddGraphic("Badge", canvas->GetTransform(), {10, 20}, {50, 25});
    const RecordedFrame& frame = Draw();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_TRUE(canvas->WorldScale() == Vector3(2, 2, 2));
    EXPECT_TRUE(image.GetTransform().Position() == Vector3(20, 40, 0));
    ASSERT_EQ(frame.Overlay.size(), 1u);
    // The quad's corners start at the bottom-left, so index 2 is the opposite corner, and these
    // two are enough to fix the rectangle.
    const auto& vertices = frame.Overlay[0].Vertices;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_TRUE(vertices[0].Position == Vector3(20, 40, 0)) << "bottom-left in pixels";
    EXPECT_TRUE(vertices[2].Position == Vector3(120, 90, 0)) << "top-right in pixels";
    EXPECT_EQ(frame.Overlay[0].DrawnMaterial.Raw(), Graphic::DefaultMaterial().Raw());

    // The new screen equals the reference resolution, so the factor drops to 1 and canvas units
    // become pixels. The check comes after another step, with nothing on the canvas touched.
    runtime.SetScreenSize(540, 960);
    Draw();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1) << "the canvas follows a new screen size";
    EXPECT_TRUE(image.GetTransform().Position() == Vector3(10, 20, 0));
}

// The order is depth first, with a parent before its children. A1 is created after B but must be
// drawn before it, because it belongs to A. An inactive object and a disabled component both leave
// no draw.
TEST_F(OverlayCanvas, GraphicsDrawInHierarchyOrder) {
    Image& a = AddGraphic("A", canvas->GetTransform(), {0, 0}, {10, 10});
    Image& b = AddGraphic("B", canvas->GetTransform(), {0, 0}, {10, 10});
    AddGraphic("A1", a.GetTransform(), {0, 0}, {10, 10});
    Image& hidden = AddGraphic("Hidden", b.GetTransform(), {0, 0}, {10, 10});
    hidden.Owner().SetActive(false);
    Image& disabled = AddGraphic("Disabled", canvas->GetTransform(), {0, 0}, {10, 10});
    disabled.SetEnabled(false);

    std::vector<std::string> order;
    // Draw returns a reference, so looping over its member doesn't leave the loop with a destroyed
    // temporary.
    for (const auto& draw : Draw().Overlay)
        order.push_back(draw.Owner->Owner().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "B"}));
}

// The rows are one sequence on a single graphic, so their order matters: "nothing changed" needs
// the first draw before it, and "same colour" needs the colour set in the row above.
TEST_F(OverlayCanvas, RebuildsGeometryBeforeMaterialOnlyWhenDirty) {
    auto& graphic = AddGraphic<RecordingGraphic>("Recorder", canvas->GetTransform(), {0, 0}, {10, 10});
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"first draw", [] {}, {"mesh", "material"}},
        {"nothing changed", [] {}, {}},
        {"vertices dirty", [&] { graphic.SetVerticesDirty(); }, {"mesh"}},
        {"material dirty", [&] { graphic.SetMaterialDirty(); }, {"material"}},
        {"all dirty", [&] { graphic.SetAllDirty(); }, {"mesh", "material"}},
        {"colour change", [&] { graphic.SetColor(Color(1, 0, 0, 1)); }, {"mesh"}},
        {"same colour", [&] { graphic.SetColor(Color(1, 0, 0, 1)); }, {}},
        {"resized",
         [&] {
             // The width goes from 10 to 20, which changes the shape, so the mesh is made again
             // while the material is left alone.
             graphic.GetRectTransform().SetSizeDelta({20, 10});
         },
         {"mesh"}},
        {"moved only",
         [&] {
             // A move alone must not cost a new mesh, although the recorded vertices are in screen
             // pixels.
             graphic.GetRectTransform().SetAnchoredPosition({5, 5});
         },
         {}},
    };
    for (const Case& c : cases) {
        // Cleared before the change, so a rebuild run by the setter itself would be counted as
        // well.
        graphic.Steps.clear();
        c.change();
        Draw();
        EXPECT_EQ(graphic.Steps, c.steps) << c.name;
    }
}

// The broken graphic comes first in the hierarchy, so the second one's draw proves that the canvas
// carries on after the exception. One step must log exactly one error, holding both the object's
// name and the exception's text.
TEST_F(OverlayCanvas, AFailingGraphicIsLoggedAndSkipped) {
    LogCapture log;
    auto& broken = AddGraphic<RecordingGraphic>("Broken", canvas->GetTransform(), {0, 0}, {10, 10});
    broken.Fail = true;
    AddGraphic("Fine", canvas->GetTransform(), {0, 0}, {10, 10});
    const RecordedFrame& frame = Draw();
    ASSERT_EQ(frame.Overlay.size(), 1u);
    EXPECT_EQ(frame.Overlay[0].Owner->Owner().Name(), "Fine");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Broken"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("mesh generation failed"), std::string::npos) << log.Errors()[0];
}

TEST_F(OverlayCanvas, RaycastHitsInsideTheRectangleOfTargets) {
    Image& image =
        AddGraphic("Button", canvas->GetTransform(), {10, 20}, {50, 25});  // pixels 20..120 x 40..90
    Draw();
    // Points are in screen pixels and the edges belong to the rectangle: both corners hit, while
    // one pixel past the left or the top edge misses. The last row repeats a point that hit, with
    // the raycast target switched off.
    struct Case {
        Vector2 point;
        bool target;
        bool hit;
    };
    const Case cases[] = {
        {{20, 40}, true, true},  {{120, 90}, true, true}, {{70, 60}, true, true},
        {{19, 60}, true, false}, {{70, 91}, true, false}, {{70, 60}, false, false},
    };
    for (const Case& c : cases) {
        image.SetRaycastTarget(c.target);
        EXPECT_EQ(image.Raycast(c.point, {}), c.hit) << c.point.x << ", " << c.point.y;
    }
}

}  // namespace
}  // namespace engine
