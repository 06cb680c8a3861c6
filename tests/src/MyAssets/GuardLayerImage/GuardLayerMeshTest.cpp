/*
 * Checks the guard layer's mesh for the different ways a target's image can be laid out. Each
 * table case describes a target, its sprite and a margin; the first test rebuilds the layer for
 * it, verifies the vertex count, triangle order and alpha, and then passes the listed quads to
 * ExpectQuad for their corners and texture cells. Quads 0 to 3 are the strips left of, right of,
 * above and below the hole, and those from 4 on draw the target's image. The last test covers
 * targets that yield no mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src/MyAssets/GuardLayerImage/GuardLayerStage.h"

namespace {

using engine::ImageType;
using engine::SpritePackingMode;
using engine::Vector2;
using engine::Vector4;

// Marks a value that is not compared. NaN cannot clash with a real coordinate, but it must be
// detected with isnan because it is unequal even to itself.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

// One expected quad: its index in the mesh, corners and (unless kAny) texture cell.
struct Quad {
    int Index;
    float X0, Y0, X1, Y1;
    // ULo alone decides whether the cell is compared, so give all four values or none.
    float ULo = kAny, VLo = kAny, UHi = kAny, VHi = kAny;
};

// One row of the table. The sprite, border, inset, packing and type fields take effect only when
// WithImage is true.
struct MeshCase {
    const char* Name;
    bool WithImage;
    ImageType Type;
    Vector2 TargetSize;
    engine::Rect SpriteRect;
    Vector2 TextureSize;
    // Left is in x and right in z, lower in y and upper in w: {10, 10, 20, 10} gives a right
    // column 20 wide.
    Vector4 Border;
    Vector4 Insets;
    SpritePackingMode Packing;
    Vector2 Margin;
    // Counts the whole mesh, including the 16 vertices of the strips.
    int Vertices;
    std::vector<Quad> Quads;
};

// Corners run left-bottom, left-top, right-top, right-bottom. The first and third fix the
// rectangle; the other two prove the winding and that the sides are straight.
void ExpectQuad(const engine::CanvasRenderer& mesh, const Quad& q) {
    SCOPED_TRACE("quad " + std::to_string(q.Index));
    const auto& v = mesh.Vertices();
    const size_t b = static_cast<size_t>(q.Index) * 4;
    // Guards the reads below against running past the vertices. A failed ASSERT leaves only this
    // function, so the caller goes on with its next quad.
    ASSERT_LT(b + 3, v.size());
    EXPECT_NEAR(v[b].Position.x, q.X0, 1e-3f);
    EXPECT_NEAR(v[b].Position.y, q.Y0, 1e-3f);
    EXPECT_NEAR(v[b + 2].Position.x, q.X1, 1e-3f);
    EXPECT_NEAR(v[b + 2].Position.y, q.Y1, 1e-3f);
    EXPECT_NEAR(v[b + 1].Position.x, q.X0, 1e-3f) << "second corner is left-top";
    EXPECT_NEAR(v[b + 1].Position.y, q.Y1, 1e-3f);
    EXPECT_NEAR(v[b + 3].Position.x, q.X1, 1e-3f) << "fourth corner is right-bottom";
    EXPECT_NEAR(v[b + 3].Position.y, q.Y0, 1e-3f);
    if (!std::isnan(q.ULo)) {
        EXPECT_NEAR(v[b].Uv0.x, q.ULo, 1e-4f);
        EXPECT_NEAR(v[b].Uv0.y, q.VLo, 1e-4f);
        EXPECT_NEAR(v[b + 2].Uv0.x, q.UHi, 1e-4f);
        EXPECT_NEAR(v[b + 2].Uv0.y, q.VHi, 1e-4f);
    }
}

// Every case: a 1000 x 600 layer; the target's pivot at (300, 300), canvas and target scale 1,
// k = 1 (100 sprite pixels per unit on a 100 reference). A 100 x 100 target's hole is
// 250..350 x 250..350.
TEST(GuardLayerMesh, QuadsFollowTheTargetsLayout) {
    const engine::Rect sheet{0, 0, 64, 64};
    // Sliced and simple cases. The cell at pixel 64 of a 256 wide texture spans U 0.25..0.5.
    // Borders of 10 + 10 on a target 15 wide (292.5..307.5) exceed it, giving a factor of 15 / 20
    // = 0.75. Tight packing shrinks the borders to 7.5, so they meet at 300. Rectangle packing
    // keeps them at 10 and shrinks the insets from 3 to 2.25: the left corner runs from 294.75 to
    // 302.5, the right one from 297.5 to 305.25, and they overlap. Without borders, insets of 5
    // move the strips to 255 and 345 but leave the image at 250..350.
    const MeshCase cases[] = {
        {"rectangle target: four strips",
         false,
         ImageType::Simple,
         {100, 50},
         sheet,
         {64, 64},
         {},
         {},
         SpritePackingMode::Tight,
         {10, 5},
         16,
         {{0, 0, 0, 240, 600, 0, 0, 0, 0},
          {1, 360, 0, 1000, 600},
          {2, 240, 330, 360, 600},
          {3, 240, 0, 360, 270}}},
        {"simple: one quad over the hole with the sprite's cell",
         true,
         ImageType::Simple,
         {100, 100},
         {64, 0, 64, 64},
         {256, 128},
         {},
         {},
         SpritePackingMode::Tight,
         {},
         20,
         {{4, 250, 250, 350, 350, 0.25f, 0, 0.5f, 0.5f}}},
        {"filled: drawn whole, as simple",
         true,
         ImageType::Filled,
         {100, 100},
         {64, 0, 64, 64},
         {256, 128},
         {},
         {},
         SpritePackingMode::Tight,
         {},
         20,
         {{4, 250, 250, 350, 350, 0.25f, 0, 0.5f, 0.5f}}},
        {"sliced: nine quads column by column",
         true,
         ImageType::Sliced,
         {100, 100},
         sheet,
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {},
         52,
         {{4, 250, 250, 260, 260, 0, 0, 10 / 64.0f, 10 / 64.0f},
          {5, 250, 260, 260, 340},
          {6, 250, 340, 260, 350},
          {7, 260, 250, 340, 260},
          {8, 260, 260, 340, 340, 10 / 64.0f, 10 / 64.0f, 54 / 64.0f, 54 / 64.0f},
          {12, 340, 340, 350, 350, 54 / 64.0f, 54 / 64.0f, 1, 1}}},
        {"sliced, borders wider than the target, tight: borders shrink",
         true,
         ImageType::Sliced,
         {15, 100},
         sheet,
         {64, 64},
         {10, 0, 10, 0},
         {},
         SpritePackingMode::Tight,
         {},
         52,
         {{4, 292.5f, 250, 300, 250}, {10, 300, 250, 307.5f, 250}}},
        {"sliced, borders wider than the target, rectangle: corners overlap, insets shrink",
         true,
         ImageType::Sliced,
         {15, 100},
         sheet,
         {64, 64},
         {10, 0, 10, 0},
         {3, 0, 3, 0},
         SpritePackingMode::Rectangle,
         {},
         52,
         {{0, 0, 0, 294.75f, 600}, {4, 294.75f, 250, 302.5f, 250}, {10, 297.5f, 250, 305.25f, 250}}},
        {"sliced without a border: simple area, strips keep their insets",
         true,
         ImageType::Sliced,
         {100, 100},
         sheet,
         {64, 64},
         {},
         {5, 0, 5, 0},
         SpritePackingMode::Tight,
         {},
         20,
         {{0, 0, 0, 255, 600}, {1, 345, 0, 1000, 600}, {4, 250, 250, 350, 350}}},
        {"tiled, tiles fit: four columns",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 40, 40},
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {},
         16 + 4 * (4 + 2 * 4 + 2 * 4 + 4 * 4),
         {{8, 260, 250, 280, 260}, {9, 260, 340, 280, 350}, {14, 320, 250, 340, 260}}},
        {"tiled, last column cut at the span's end with its cell in proportion",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 50, 50},
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {},
         16 + 4 * (4 + 2 * 3 + 2 * 3 + 3 * 3),
         {{12, 320, 250, 340, 260, 10 / 64.0f, 0, (10 + 30 * 2 / 3.0f) / 64.0f, 10 / 64.0f}}},
        {"tiled with a margin: the span and the tile grow",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 40, 40},
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {5, 0},
         16 + 4 * (4 + 2 * 3 + 2 * 4 + 3 * 4),
         {{8, 255, 250, 285, 260}, {12, 315, 250, 345, 260}}},
        {"tiled, a centre 0 pixels wide: corners and side tiles only",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 20, 40},
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {},
         16 + 4 * (4 + 2 * 4),
         {{8, 250, 260, 260, 280}, {9, 340, 260, 350, 280}}},
        {"tiled, uneven borders: side tiles as wide as their corners",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 60, 60},
         {64, 64},
         {10, 10, 20, 10},
         {},
         SpritePackingMode::Tight,
         {},
         16 + 4 * (4 + 2 * 3 + 2 * 2 + 3 * 2),
         {{6, 330, 250, 350, 260}, {14, 250, 260, 260, 300}, {15, 330, 260, 350, 300}}},
        {"tiled, a sliver of a centre: counts capped",
         true,
         ImageType::Tiled,
         {100, 100},
         {0, 0, 20.0001f, 20.0001f},
         {64, 64},
         {10, 10, 10, 10},
         {},
         SpritePackingMode::Tight,
         {},
         16 + 4 * (4 + 4 * QuaverUtil::GuardLayerImage::MaxTilesPerAxis +
                   QuaverUtil::GuardLayerImage::MaxTilesPerAxis *
                       QuaverUtil::GuardLayerImage::MaxTilesPerAxis),
         {}},
    };
    // Tiled counts are four corners, two quads per column, two per row, and columns times rows for
    // the centre. A 40 pixel sprite with borders of 10 has a centre of 20, which fits the span of
    // 80 four times. With a centre of 30 the third column keeps 20 of 30 units, so its cell is cut
    // to two thirds. A margin of 5 widens the span to 90 and the tile to 30, hence three columns.
    // A centre about 0.0001 wide would need some 800,000 columns, so the cap applies.
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new stage per case, so no hole, margin or sprite carries over from the row before.
        tests::GuardLayerStage stage(1000, 600);
        engine::SceneObject& target = stage.Target("Target", {300, 300}, c.TargetSize);
        if (c.WithImage) {
            // The stage owns a single sprite and replaces it on the next call, so it is made once
            // and configured through the reference.
            engine::Sprite& sprite = stage.MakeSprite(c.SpriteRect, c.TextureSize, c.Border);
            sprite.SetPadding(c.Insets);
            sprite.SetPackingMode(c.Packing);
            engine::Image& image = target.AddComponent<engine::Image>();
            image.SetSprite(engine::Ref<engine::Sprite>(sprite));
            image.SetType(c.Type);
            // Set for every image type. The filled case still expects the full 250..350 quad,
            // which shows that the layer ignores the fill amount.
            image.SetFillAmount(0.3f);
        }
        stage.layer->SetMargin(c.Margin);
        stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
        const engine::CanvasRenderer& mesh = stage.Mesh();
        // An ASSERT, because the index checks below would read out of range on a mesh of the wrong
        // size.
        ASSERT_EQ(static_cast<int>(mesh.Vertices().size()), c.Vertices);
        ASSERT_EQ(mesh.Indices().size(), mesh.Vertices().size() / 4 * 6);
        for (size_t q = 0; q < mesh.Vertices().size() / 4; ++q) {
            // Quad q owns vertices 4q to 4q + 3 and indices 6q to 6q + 5. Its triangles share the
            // diagonal from left-bottom to right-top: quad 1 gives 4, 5, 6 and 6, 7, 4.
            const uint32_t b = static_cast<uint32_t>(q * 4);
            const uint32_t* t = &mesh.Indices()[q * 6];
            ASSERT_TRUE(t[0] == b && t[1] == b + 1 && t[2] == b + 2 && t[3] == b + 2 && t[4] == b + 3 &&
                        t[5] == b)
                << "triangles of quad " << q;
            // Alpha separates the two kinds of quad: 0 for the strips, 255 for the image. Only the
            // first corner of each quad is read.
            const int alpha = mesh.Vertices()[b].Color.a;
            EXPECT_EQ(alpha, q < 4 ? 0 : 255) << "quad " << q;
        }
        for (const Quad& q : c.Quads)
            ExpectQuad(mesh, q);
    }
}

TEST(GuardLayerMesh, NoTargetOrNoSpriteLeavesTheMeshEmptyAndTheHoleAsItWas) {
    tests::GuardLayerStage stage(1000, 600);
    engine::SceneObject& target = stage.Target("Target", {300, 300}, {100, 100});
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(target));
    EXPECT_EQ(stage.Mesh().Vertices().size(), 16u);

    engine::SceneObject& blank = stage.Target("Blank", {600, 300}, {100, 100});
    blank.AddComponent<engine::Image>();  // no sprite
    stage.layer->SetTargetObject(engine::Ref<engine::SceneObject>(blank));
    EXPECT_TRUE(stage.Mesh().Vertices().empty());
    // The rebuild clears the mesh but keeps the edges of the last target that could be measured:
    // 300 - 50 = 250, where the blank one would have given 550.
    EXPECT_FLOAT_EQ(stage.layer->CenterL(), 250);

    // An empty reference removes the target, with the same result: no vertices, and the right edge
    // still at 350.
    stage.layer->SetTargetObject({});
    EXPECT_TRUE(stage.Mesh().Vertices().empty());
    EXPECT_FLOAT_EQ(stage.layer->CenterR(), 350);
}

}  // namespace
