/*
 * Exercises the guard layer on a small canvas: where its hole lies, which screen points and clicks
 * pass through it, when it is measured again, and what material and errors a rebuild yields. The
 * usual path is to place a target, hand it to the layer, and then either call Mesh, which rebuilds
 * at once, or step the runtime, which rebuilds within a frame. The hole's edges follow a new
 * target or margin only after one of these two, so they are read last.
 */
#include "MyAssets/GuardLayerImage/Scripts/GuardLayerImage.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "src/MyAssets/GuardLayerImage/GuardLayerStage.h"
#include "support/MathExpect.h"

namespace {

using engine::Vector2;

TEST(GuardLayerImage, TheHoleIsTheTargetAroundItsPivotWidenedByTheMargin) {
    tests::GuardLayerStage stage;
    engine::SceneObject& target = stage.Target("Target", {300, 200}, {100, 50});
    stage.layer->SetMargin({10, 5});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    stage.Mesh();
    // Half the target's size plus the margin on each side of the pivot: 300 - 50 - 10 = 240 and
    // 300 + 50 + 10 = 360 across, 200 - 25 - 5 = 170 and 200 + 25 + 5 = 230 upwards.
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 240);
    EXPECT_FLOAT_EQ(stage.layer->CenterR(), 360);
    EXPECT_FLOAT_EQ(stage.layer->CenterB(), 170);
    EXPECT_FLOAT_EQ(stage.layer->CenterT(), 230);

    // The filter: through (false) on the hole's edges, caught just outside; NaN is caught.
    struct Point {
        Vector2 At;
        bool Caught;
    };
    // Two opposite corners and the pivot pass; the next two points miss one edge by 0.1 while
    // their other coordinate is inside. Comparisons with NaN are false, so a filter that asks "is
    // it inside?" catches it, while one that asks "is it outside?" would let it through.
    const Point points[] = {{{240, 170}, false},   {{360, 230}, false},   {{300, 200}, false},
                            {{239.9f, 200}, true}, {{300, 230.1f}, true}, {{NAN, 200}, true}};
    for (const Point& p : points)
        EXPECT_EQ(stage.layer->IsRaycastLocationValid(p.At, {}), p.Caught) << p.At.x << ", " << p.At.y;
}

TEST(GuardLayerImage, ScreenPointsAreDividedByTheCanvasScale) {
    tests::GuardLayerStage stage;
    stage.canvas->ScaleFactorValue = 2;
    // The stage's constructor already ran a frame at scale 1, so one more runs after the scale
    // changes and before the hole is measured.
    stage.runtime.Step(0.02f);
    // Target 20 x 20 canvas units whose pivot is at screen (200, 100): canvas point (100, 50).
    engine::SceneObject& target = stage.Target("Target", {100, 50}, {20, 20});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    stage.Mesh();
    // In canvas units the hole is 90..110 by 40..60, whatever the scale.
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 90);
    EXPECT_FLOAT_EQ(stage.layer->CenterT(), 60);
    // The filter halves the screen point before comparing: (200, 100) becomes (100, 50), the
    // middle of the hole.
    EXPECT_FALSE(stage.layer->IsRaycastLocationValid({200, 100}, {}));
    EXPECT_TRUE(stage.layer->IsRaycastLocationValid({100, 50}, {})) << "(50, 25) is outside the hole";
}

TEST(GuardLayerImage, APreservedAspectFitsTheHoleToTheSprite) {
    struct Case {
        engine::Rect Sprite;
        float Width, Height;
    };
    // A 64 x 32 sprite is twice as wide as high, so in a 100 x 100 target it keeps the width of
    // 100 and gets a height of 50; the upright sprite gives the reverse.
    const Case cases[] = {{{0, 0, 64, 32}, 100, 50}, {{0, 0, 32, 64}, 50, 100}};
    for (const Case& c : cases) {
        tests::GuardLayerStage stage;
        engine::SceneObject& target = stage.Target("Target", {300, 300}, {100, 100});
        engine::Image& image = target.AddComponent<engine::Image>();
        image.SetSprite(engine::Ref<engine::Sprite>(stage.MakeSprite(c.Sprite, {64, 64})));
        image.SetPreserveAspect(true);
        stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
        stage.Mesh();
        EXPECT_FLOAT_EQ(stage.layer->CenterR() - stage.layer->CenterL(), c.Width);
        EXPECT_FLOAT_EQ(stage.layer->CenterT() - stage.layer->CenterB(), c.Height);
    }
}

TEST(GuardLayerImage, OnlyTargetAndMarginChangesMoveTheHole) {
    tests::GuardLayerStage stage;
    engine::SceneObject& a = stage.Target("A", {300, 300}, {100, 100});
    engine::SceneObject& b = stage.Target("B", {700, 300}, {100, 100});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(a));
    // Rebuilds the layer, with the left edge at 300 - 50 = 250, and leaves its vertices clean,
    // which the dirty check below relies on.
    stage.runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 250);

    stage.layer->SetMargin({0, 1e-6f});  // equal in the engine's sense: nothing dirty
    EXPECT_FALSE(stage.layer->IsVerticesDirty());
    // Moving the target does not mark the layer dirty, so the hole stays at 250 although the
    // target's own left edge is now at 450.
    dynamic_cast<engine::RectTransform&>(a.GetTransform()).SetAnchoredPosition({500, 300});
    stage.runtime.StepFrames(2, 0.02f);
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 250) << "a moving target keeps its old hole";

    // A new target does mark it dirty: the next frame measures 700 - 50 = 650, and the margin set
    // afterwards widens that to 645.
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(b));
    stage.runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 650);
    stage.layer->SetMargin({5, 0});
    stage.runtime.Step(0.02f);
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 645);
}

TEST(GuardLayerImage, TheFirstFramesStretchTheLayerOverItsParent) {
    // Built by hand because the stage's constructor already steps a frame, which would hide the
    // state before initialization.
    engine::Runtime runtime(engine::RuntimeSettings{true, 800, 600});
    auto& canvas = engine::CreateUIObject("Canvas").AddComponent<engine::Canvas>();
    auto& layer =
        engine::CreateUIObject("Guard", &canvas.GetTransform()).AddComponent<QuaverUtil::GuardLayerImage>();
    EXPECT_FALSE(layer.Initialized());
    runtime.Step(0.02f);
    EXPECT_TRUE(layer.Initialized());
    const engine::RectTransform& rect = layer.GetRectTransform();
    // With the pivot in the lower left corner, the layer's position is that corner, hence the zero
    // position checked below.
    tests::ExpectNear(rect.Pivot(), {0, 0});
    EXPECT_FLOAT_EQ(rect.Rect().Width, 800);
    EXPECT_FLOAT_EQ(rect.Rect().Height, 600);
    tests::ExpectNear(layer.GetTransform().Position(), {0, 0, 0});
}

TEST(GuardLayerImage, ClicksOnTheGuardRaiseTheActionAndClicksInTheHoleReachTheTarget) {
    tests::GuardLayerStage stage;
    engine::SceneObject& target = stage.Target("Target", {300, 300}, {100, 100});
    // The image needs a sprite: with a blank one the layer makes no hole and no click could reach
    // the button.
    target.AddComponent<engine::Image>().SetSprite(
        engine::Ref<engine::Sprite>(stage.MakeSprite({0, 0, 8, 8}, {8, 8})));
    int targetClicks = 0, guardClicks = 0;
    target.AddComponent<engine::Button>().OnClick.AddListener([&] { ++targetClicks; });
    // The layer is drawn over the target: it is the last child.
    stage.DrawLayerOnTop();
    stage.layer->onClickAction.AddListener([&] { ++guardClicks; });
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    stage.runtime.Step(0.02f);

    // The counters are read only after two more frames, in which the tap is turned into a click.
    auto tap = [&](Vector2 at) {
        engine::InputService::Current().TapAt(at);
        stage.runtime.StepFrames(2, 0.02f);
    };
    tap({300, 300});
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(guardClicks, 0);
    tap({600, 600});
    // Level with the target but left of the hole's edge at 250, so the guard takes it.
    tap({200, 300});
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(guardClicks, 2);
}

TEST(GuardLayerImage, TheMaterialComesFromItsShaderWithTheLayersColour) {
    tests::GuardLayerStage stage;
    engine::SceneObject& target = stage.Target("Target", {300, 300}, {100, 100});
    engine::Image& image = target.AddComponent<engine::Image>();
    image.SetSprite(engine::Ref<engine::Sprite>(stage.MakeSprite({0, 0, 64, 64}, {64, 64})));
    stage.layer->SetColor({0, 0, 0, 0.6f});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    const engine::CanvasRenderer& renderer = stage.Mesh();
    ASSERT_EQ(renderer.MaterialCount(), 1);
    const engine::Material& material = *renderer.GetMaterial(0);
    EXPECT_EQ(material.GetShader()->Name(), "UI/TutorialLayerImage");
    tests::ExpectNear(material.GetColor(engine::PropertyToId("_Color")), {0, 0, 0, 0.6f});
    // The layer borrows the texture of the target's sprite, which its quad over the hole needs in
    // order to show that sprite.
    EXPECT_EQ(renderer.GetTexture().Raw(), stage.texture.get());
}

TEST(GuardLayerImage, AMissingShaderLogsAtEachRebuildAndTheMeshIsStillMade) {
    // Shaders are found by name in a shared registry. The definition is copied before it is
    // removed and registered again at the end, or later tests in the same process would miss it.
    const engine::ShaderDefinition saved = engine::Shader::Find("UI/TutorialLayerImage")->Definition();
    engine::Shader::Unregister("UI/TutorialLayerImage");
    tests::GuardLayerStage stage;  // its first frame's draw already looks for the shader (and logs)
    engine::LogCapture log;        // the runtime's log: from here on
    engine::SceneObject& target = stage.Target("Target", {300, 300}, {100, 100});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    // The four strips of a target without an image, 4 vertices each; the missing shader does not
    // stop the geometry.
    EXPECT_EQ(stage.Mesh().Vertices().size(), 16u);
    // Makes the second rebuild look for the shader again, which accounts for the second error
    // line.
    stage.layer->SetMaterialDirty();
    stage.Mesh();
    engine::Shader::Register(saved);
    const std::string line = "シェーダーが見つかりません";
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line}));
}

}  // namespace
