/*
 * Checks the mesh an image builds in each of its drawing modes, by vertex count, corner positions
 * and texture coordinates. The fixture holds a 256 x 128 texture, the sprites cut from it and one
 * image whose local space runs from -50 to 50 on both axes. A test sets a mode and a sprite,
 * rebuilds the image directly without stepping the runtime, and reads the vertices back from its
 * canvas renderer. The final test covers which sprite is in use and how its density relates to the
 * canvas.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/MeshLimits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace engine {
namespace {

// A 100 x 100 image centred on its pivot, on a canvas with the default 100 reference pixels per unit.
class ImageMesh : public ::testing::Test {
protected:
    // The size is set but the pivot is left at its default, and the expected corners at -50 and 50
    // rely on that default being the centre.
    ImageMesh() {
        SceneObject& canvasObject = CreateUIObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        SceneObject& object = CreateUIObject("Image", &canvasObject.GetTransform());
        dynamic_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({100, 100});
        image = &object.AddComponent<Image>();
    }

    // The fixture owns each sprite until the test ends. Holding them by pointer keeps their
    // addresses fixed when the vector grows, which the image's references and the address
    // comparisons below need.
    Sprite& MakeSprite(Rect rect, Vector4 border = {}, float pixelsPerUnit = 100) {
        sprites.push_back(
            std::make_unique<Sprite>("Sprite", Ref<Texture>(texture), rect, pixelsPerUnit, border));
        return *sprites.back();
    }

    // Returns the renderer's own vertex list and not a copy, so use the result before the next
    // call.
    const std::vector<UIVertex>& Build() {
        image->Rebuild();
        return image->GetCanvasRenderer().Vertices();
    }

    static std::vector<float> Distinct(const std::vector<UIVertex>& vertices, bool x) {
        // The set sorts the values and merges equal ones, leaving the grid lines in ascending
        // order. Merging is exact, so two quads that share an edge must compute the same float for
        // it.
        std::set<float> values;
        for (const UIVertex& v : vertices)
            values.insert(x ? v.Position.x : v.Position.y);
        return {values.begin(), values.end()};
    }

    Runtime runtime;
    Texture texture{"Atlas", 256, 128};
    std::vector<std::unique_ptr<Sprite>> sprites;
    Image* image = nullptr;
};

TEST_F(ImageMesh, SimpleDrawsTheSpriteCellAndCanKeepItsAspect) {
    image->SetSprite(Ref<Sprite>(MakeSprite({64, 0, 64, 64})));
    const auto& quad = Build();
    ASSERT_EQ(quad.size(), 4u);
    // The sprite starts at x = 64 of 256 and is 64 wide, so u runs from 64 / 256 = 0.25 to 128 /
    // 256 = 0.5. It is 64 of 128 high, so v runs from 0 to 0.5.
    EXPECT_EQ(quad[0].Uv0, (Vector4{0.25f, 0, 0, 0}));
    EXPECT_EQ(quad[2].Uv0, (Vector4{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(image->MainTexture().Raw(), &texture);
    EXPECT_EQ(image->GetCanvasRenderer().GetTexture().Raw(), &texture);

    struct Case {
        const char* name;
        Rect spriteRect;
        Vector2 min, max;
    };
    const Case cases[] = {
        {"wide sprite", {0, 0, 128, 64}, {-50, -25}, {50, 25}},
        {"tall sprite", {0, 0, 32, 64}, {-25, -50}, {25, 50}},
        {"square sprite", {0, 0, 64, 64}, {-50, -50}, {50, 50}},
    };
    // The sprite is fitted inside the square and centred. At 128 x 64 the width fills 100 units
    // and the height becomes 50, from -25 to 25; at 32 x 64 the width becomes 50 instead.
    image->SetPreserveAspect(true);
    for (const Case& c : cases) {
        image->SetSprite(Ref<Sprite>(MakeSprite(c.spriteRect)));
        const auto& v = Build();
        EXPECT_TRUE(Vector2(v[0].Position.x, v[0].Position.y) == c.min) << c.name;
        EXPECT_TRUE(Vector2(v[2].Position.x, v[2].Position.y) == c.max) << c.name;
    }
}

TEST_F(ImageMesh, SlicedKeepsBordersAtSpriteSize) {
    image->SetType(ImageType::Sliced);
    struct Case {
        const char* name;
        Vector4 border;
        float pixelsPerUnit;
        std::vector<float> columns;
        size_t vertices;
    };
    // A border's size is its pixels divided by the density ratio: at 200 pixels per unit against
    // the canvas's 100, 10 pixels become 5 units. Borders of 80 and 120 need 200 units where there
    // are 100, so they shrink by half to 40 and 60 and meet at x = -10. The centre column then has
    // no width but keeps its quads, so the count stays at 9 cells * 4 = 36.
    const Case cases[] = {
        {"10 pixel border", {10, 10, 10, 10}, 100, {-50, -40, 40, 50}, 36},
        {"denser sprite", {10, 10, 10, 10}, 200, {-50, -45, 45, 50}, 36},
        {"borders wider than the image", {80, 10, 120, 10}, 100, {-50, -10, 50}, 36},
        {"no border draws simple", {0, 0, 0, 0}, 100, {-50, 50}, 4},
    };
    for (const Case& c : cases) {
        image->SetSprite(Ref<Sprite>(MakeSprite({0, 0, 64, 64}, c.border, c.pixelsPerUnit)));
        const auto& v = Build();
        EXPECT_EQ(v.size(), c.vertices) << c.name;
        EXPECT_EQ(Distinct(v, true), c.columns) << c.name;
    }
    // One of the nine cells is dropped, leaving 8 * 4 = 32 vertices.
    image->SetFillCenter(false);
    image->SetSprite(Ref<Sprite>(MakeSprite({0, 0, 64, 64}, {10, 10, 10, 10})));
    EXPECT_EQ(Build().size(), 32u) << "without the centre";
}

TEST_F(ImageMesh, TiledRepeatsTheCentreAndCutsTheLastTile) {
    image->SetType(ImageType::Tiled);
    struct Case {
        const char* name;
        float spriteWidth;
        std::vector<float> columns;
    };
    // The borders take 10 units on each side and leave 80 for the centre. A sprite 40 wide has a
    // centre of 20, which fits four times. One 50 wide has a centre of 30, which fits twice and
    // leaves 20 for the cut tile.
    const Case cases[] = {
        {"tiles fit", 40, {-50, -40, -20, 0, 20, 40, 50}},  // 20-unit tiles between 10-unit borders
        {"last tile cut", 50, {-50, -40, -10, 20, 40, 50}},
    };
    for (const Case& c : cases) {
        image->SetSprite(Ref<Sprite>(MakeSprite({0, 0, c.spriteWidth, 40}, {10, 10, 10, 10})));
        EXPECT_EQ(Distinct(Build(), true), c.columns) << c.name;
    }
    // The cut tile ends at x = 40 showing two thirds of the sprite's centre (the right border
    // tiles start there too, at the inner edge).
    const Vector4 inner = sprites.back()->InnerUV();
    // Uses the last row's sprite, whose centre spans pixels 10 to 40 of the texture. Two thirds of
    // the way is pixel 30, so u is 30 / 256.
    const float cutU = inner.x + (inner.z - inner.x) * 2.0f / 3.0f;
    const auto& vertices = Build();
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [&](const UIVertex& v) {
        // The position is compared exactly because the tile is cut to the border's edge, while u
        // goes through a division by three and needs a tolerance.
        return v.Position.x == 40 && std::abs(v.Uv0.x - cutU) < 1e-5f;
    }));
}

TEST_F(ImageMesh, TiledStopsAtTheTileCapForASliverOfASprite) {
    image->SetType(ImageType::Tiled);
    struct Case {
        const char* name;
        Rect rect;
        size_t vertices;
    };
    // These sprites have no border, so the tiles cover all 100 units and each gives four vertices.
    // A height of 40 makes 100 / 40 = 2.5, so three rows with the top one cut. The last row asks
    // for 255 tiles across and must get them all.
    const size_t cap = MaxTilesPerAxis;
    const Case cases[] = {
        {"a sliver wide (6e10 tiles)", {0, 0, 1e-8f, 40}, cap * 3 * 4},  // three 40-unit rows
        {"a sliver both ways", {0, 0, 1e-8f, 1e-8f}, cap * cap * 4},
        {"just under the cap", {0, 0, 100.0f / 255, 40}, size_t{255} * 3 * 4},
    };
    for (const Case& c : cases) {
        image->SetSprite(Ref<Sprite>(MakeSprite(c.rect)));
        EXPECT_EQ(Build().size(), c.vertices) << c.name;
    }
}

TEST_F(ImageMesh, TilesTooSmallToCountAreCappedNotDropped) {
    image->SetType(ImageType::Tiled);
    // Tiles of 4e-27 units: the count per axis is far past int's range, and the cap must hold on
    // every processor (a plain conversion gave no tiles at all on x86-64).
    image->SetSprite(Ref<Sprite>(MakeSprite({0, 0, 40, 40}, {}, 1e30f)));
    EXPECT_EQ(Build().size(), 256u * 256u * 4u);
}

TEST_F(ImageMesh, FilledDrawsTheFilledPart) {
    // No sprite is set in this test, so filling must cut the plain rectangle too.
    image->SetType(ImageType::Filled);
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        Vector2 min, max;
        size_t vertices;
    };
    // Origin 0 is the left or the bottom edge and origin 1 the opposite one. A quarter from the
    // right covers x from 50 - 25 = 25 to 50, and three quarters from the bottom reach y = -50 +
    // 75 = 25. An amount of 3 is held to 1 and fills everything.
    const Case cases[] = {
        {"half from the left", FillMethod::Horizontal, 0, 0.5f, {-50, -50}, {0, 50}, 4},
        {"quarter from the right", FillMethod::Horizontal, 1, 0.25f, {25, -50}, {50, 50}, 4},
        {"most from the bottom", FillMethod::Vertical, 0, 0.75f, {-50, -50}, {50, 25}, 4},
        {"clamped above one", FillMethod::Vertical, 1, 3.0f, {-50, -50}, {50, 50}, 4},
        {"empty", FillMethod::Horizontal, 0, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const auto& v = Build();
        ASSERT_EQ(v.size(), c.vertices) << c.name;
        // With an amount of 0 there are no vertices, so the corners can't be read and the row's
        // min and max go unused.
        if (v.empty())
            continue;
        EXPECT_TRUE(Vector2(v[0].Position.x, v[0].Position.y) == c.min) << c.name;
        EXPECT_TRUE(Vector2(v[2].Position.x, v[2].Position.y) == c.max) << c.name;
    }
    EXPECT_FLOAT_EQ(image->FillAmount(), 0);
}

TEST_F(ImageMesh, ActiveSpriteAndPixelsPerUnit) {
    // The two densities differ from each other and from the canvas's 100, so each check can tell
    // which sprite is active: 200 / 100 = 2 for the base and 50 / 100 = 0.5 for the override,
    // which wins while both are set.
    Sprite& base = MakeSprite({0, 0, 64, 64}, {}, 200);
    Sprite& override = MakeSprite({64, 0, 64, 64}, {}, 50);
    EXPECT_FALSE(image->ActiveSprite());
    EXPECT_EQ(image->MainTexture().Raw(), &Texture::White());
    EXPECT_FLOAT_EQ(image->PixelsPerUnit(), 1);
    image->SetSprite(Ref<Sprite>(base));
    EXPECT_EQ(image->ActiveSprite().Raw(), &base);
    EXPECT_FLOAT_EQ(image->PixelsPerUnit(), 2);
    image->SetOverrideSprite(Ref<Sprite>(override));
    EXPECT_EQ(image->ActiveSprite().Raw(), &override);
    EXPECT_FLOAT_EQ(image->PixelsPerUnit(), 0.5f);
    // The ratio follows the canvas's field at once, without a rebuild: 50 / 50 = 1.
    image->GetCanvas()->ReferencePixelsPerUnit = 50;
    EXPECT_FLOAT_EQ(image->PixelsPerUnit(), 1);
}

}  // namespace
}  // namespace engine
