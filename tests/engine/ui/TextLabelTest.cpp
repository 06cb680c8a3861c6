/*
 * Checks text drawn on a canvas and in the world. The canvas tests share a label of 400 by 200
 * units at font size 20, compare its preferred size with the font's own measurements, and read
 * glyph vertices after a Rebuild. The world label is read straight after its setters, through the
 * mesh and material it shares with its object's renderer. A Runtime is alive in each test before
 * any object is created.
 */
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/WorldTextLabel.h"

namespace engine {
namespace {

class TextLayout : public ::testing::Test {
protected:
    TextLayout() {
        SceneObject& canvasObject = CreateUIObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        SceneObject& object = CreateUIObject("Label", &canvasObject.GetTransform());
        // The alignment test counts on this size: it expects the edges at x = -200 and 200 and at
        // y = -100 and 100, around a centre at the origin.
        dynamic_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({400, 200});
        label = &object.AddComponent<TextLabel>();
        label->SetFontSize(20);
    }

    // The bounds of the drawn glyph quads (min x, min y, max x, max y).
    Vector4 InkBounds() {
        // The vertices are those of the last rebuild, so a changed text or alignment has to be
        // rebuilt before it is measured.
        label->Rebuild();
        // The box starts inside out so that the first vertex replaces all four sides. A label
        // without vertices returns it in this state.
        Vector4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const UIVertex& v : label->GetCanvasRenderer().Vertices()) {
            b = {std::min(b.x, v.Position.x), std::min(b.y, v.Position.y), std::max(b.z, v.Position.x),
                 std::max(b.w, v.Position.y)};
        }
        return b;
    }

    // Members are initialised before the constructor body runs, so the runtime exists by the time
    // the canvas and label are created.
    Runtime runtime;
    TextLabel* label = nullptr;
};

TEST_F(TextLayout, MeasuresLinesWithTheFontsAdvances) {
    Font& font = label->GetFont();
    struct Case {
        const char* text;
        std::u32string widestLine;
        int lines;
        // Blanks and line breaks get no quad: "Now Loading" has 11 characters but 10 quads, and
        // "ab\nlonger line" has 2 + 10. The accented letter is two bytes but one quad.
        size_t glyphQuads;
    };
    const Case cases[] = {
        {"", U"", 0, 0},
        {"Now Loading", U"Now Loading", 1, 10},
        {"Now Loading...", U"Now Loading...", 1, 13},
        {"ab\nlonger line", U"longer line", 2, 12},
        {"caf\xC3\xA9", U"caf\u00E9", 1, 4},
    };
    for (const Case& c : cases) {
        label->SetText(c.text);
        EXPECT_EQ(label->Text(), c.text);
        // The widest line sets the width, so "ab" has no influence on the two-line case. The empty
        // text counts as zero lines and has no height at all.
        EXPECT_FLOAT_EQ(label->PreferredWidth(), font.MeasureWidth(c.widestLine, 20)) << c.text;
        EXPECT_FLOAT_EQ(label->PreferredHeight(), font.LineHeight(20) * static_cast<float>(c.lines))
            << c.text;
        label->Rebuild();
        EXPECT_EQ(label->GetCanvasRenderer().Vertices().size(), c.glyphQuads * 4) << c.text;
    }
    // Compared by address: the label must draw from the font's own atlas, not from an equal
    // texture.
    EXPECT_EQ(label->MainTexture().Raw(), &font.Atlas());
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    label->SetText("Hi");
    const float width = label->PreferredWidth();
    struct Case {
        TextAnchor alignment;
        float expectedCentreX;  // of the ink, give or take the glyphs' side bearings
        float expectedTop;      // of the ink, at most one ascender below the block top
    };
    // The centre of a block lies half its width in from the edge it is aligned to. For LowerRight
    // the top is the bottom edge, -100, plus the block's height.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -200 + width / 2, 100},
        {TextAnchor::MiddleCenter, 0, label->PreferredHeight() / 2},
        {TextAnchor::LowerRight, 200 - width / 2, -100 + label->PreferredHeight()},
    };
    for (const Case& c : cases) {
        label->SetAlignment(c.alignment);
        const Vector4 ink = InkBounds();
        EXPECT_NEAR((ink.x + ink.z) / 2, c.expectedCentreX, 3.0f) << int(c.alignment);
        EXPECT_LE(ink.w, c.expectedTop + 0.01f) << int(c.alignment);
        // Together with the check above, this keeps the highest ink within one ascender below the
        // top of the block.
        EXPECT_GT(ink.w, c.expectedTop - label->GetFont().Ascender(20)) << int(c.alignment);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TextLabelLength, CountsUtf16Units) {
    struct Case {
        const char* Text;
        int Units;
    };
    // The count follows UTF-16, not bytes or characters: two- and three-byte sequences give one
    // unit, a four-byte sequence needs a surrogate pair and gives two, and the malformed byte
    // still counts as one.
    const Case cases[] = {
        {"", 0},    {"A", 1}, {"AB", 2}, {"\xC3\xA9", 1}, {"\xE3\x81\x82", 1}, {"\xF0\x9F\x98\x80", 2},
        {"\xFF", 1}};
    Runtime runtime;
    TextLabel& label = CreateUIObject("Label").AddComponent<TextLabel>();
    for (const Case& c : cases) {
        label.SetText(c.Text);
        EXPECT_EQ(label.Utf16Length(), c.Units) << c.Text;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(WorldTextLabel, DrawsItsTextAsGlyphQuadsAroundItsOrigin) {
    Runtime runtime;
    SceneObject& object = CreateObject("Price");
    WorldTextLabel& label = object.AddComponent<WorldTextLabel>();
    // Adding the label alone must also bring the renderer and the filter. The check is an
    // assertion because the renderer is dereferenced further down.
    ASSERT_TRUE(object.GetComponent<MeshRenderer>());
    EXPECT_EQ(object.GetComponent<MeshFilter>()->SharedMesh().Raw(), label.GetMesh());
    EXPECT_EQ(label.GetMesh()->VertexCount(), 0);

    label.SetText("A B");
    EXPECT_EQ(label.GetMesh()->VertexCount(), 8) << "the blank has no quad";
    EXPECT_EQ(label.Utf16Length(), 3);
    const Vector3 lo = label.GetMesh()->BoundsMin(), hi = label.GetMesh()->BoundsMax();
    // The sum of the two sides is twice the centre, so it is near zero when the text is centred on
    // the origin.
    EXPECT_NEAR(lo.x + hi.x, 0, 0.1f) << "centred by the pen advances";
    EXPECT_GT(hi.y - lo.y, 0.3f);
    EXPECT_LT(hi.y - lo.y, 1.0f) << "glyphs fit the line height of 1";

    label.SetLineHeight(2);
    // lo and hi are copies taken at line height 1, so doubling the line height must double the
    // width they describe.
    EXPECT_NEAR(label.GetMesh()->BoundsMax().x - label.GetMesh()->BoundsMin().x, 2 * (hi.x - lo.x), 1e-3f);
    const Material& material = *object.GetComponent<MeshRenderer>()->SharedMaterials()[0];
    EXPECT_EQ(material.GetShader()->Name(), "Unlit/Transparent");
    EXPECT_EQ(material.GetTexture("_MainTex").Raw(), &Font::Default().Atlas());
    // The material reference was taken before this call, so the check also shows that the same
    // material is recoloured, not replaced by another.
    label.SetColor({1, 0, 0, 1});
    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
