/*
 * Exercises glyph rasterising, caching, text metrics and load errors, mostly on the shared default
 * font. Glyph() puts a glyph into the atlas when first asked for it, and PeakCoverage then reads
 * the atlas back, so the test sees real ink and not just a plausible GlyphInfo.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// The largest alpha inside a glyph's atlas cell.
int PeakCoverage(Font& font, const GlyphInfo& glyph) {
    // Uv is a fraction of the atlas while Size is in pixels, so the corner is scaled up first. A
    // glyph of size zero skips both loops and yields 0.
    Texture& atlas = font.Atlas();
    const int x0 = static_cast<int>(glyph.Uv.x * static_cast<float>(atlas.Width()));
    const int y0 = static_cast<int>(glyph.Uv.y * static_cast<float>(atlas.Height()));
    int peak = 0;
    for (int y = y0; y < y0 + static_cast<int>(glyph.Size.y); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(glyph.Size.x); ++x)
            peak = std::max(peak, int(atlas.GetPixel(x, y).a));
    }
    return peak;
}

TEST(Font, RasterisesGlyphsIntoTheAtlasOnDemand) {
    Font& font = Font::Default();
    struct Case {
        char32_t codePoint;
        bool inked;
    };
    const Case cases[] = {{U'A', true}, {U'g', true}, {U'\u00E9', true}, {U' ', false}};
    for (const Case& c : cases) {
        const GlyphInfo& glyph = font.Glyph(c.codePoint, 32);
        EXPECT_GT(glyph.Advance, 0) << int(c.codePoint);
        EXPECT_EQ(glyph.Size.x > 0, c.inked) << int(c.codePoint);
        if (c.inked) {
            EXPECT_GT(PeakCoverage(font, glyph), 200) << int(c.codePoint);
        }
    }
    EXPECT_LT(font.Glyph(U'g', 32).Offset.y, 0) << "a descender reaches below the baseline";
    // Compares addresses, not values: the second request must return the same stored object.
    EXPECT_EQ(&font.Glyph(U'A', 32), &font.Glyph(U'A', 32)) << "glyphs are cached";
    EXPECT_NE(font.Glyph(U'A', 32).Uv, font.Glyph(U'A', 16).Uv) << "each size has its own cell";
}

TEST(Font, MetricsScaleWithThePixelSize) {
    Font& font = Font::Default();
    // The width must be the plain sum of the advances, with no kerning between the pair.
    EXPECT_FLOAT_EQ(font.MeasureWidth(U"AB", 20),
                    font.Glyph(U'A', 20).Advance + font.Glyph(U'B', 20).Advance);
    EXPECT_FLOAT_EQ(font.MeasureWidth(U"", 20), 0);
    EXPECT_NEAR(font.LineHeight(40), 2 * font.LineHeight(20), 2.0f);
    EXPECT_GT(font.Ascender(20), 0);
    EXPECT_LT(font.Descender(20), 0);
    // Descender is negative, so subtracting it adds the depth below the baseline.
    EXPECT_NEAR(font.LineHeight(20), font.Ascender(20) - font.Descender(20), 2.0f);
}

TEST(Font, AnUnreadableFileIsNamedInTheError) {
    try {
        Font::Load("/nonexistent/NoSuch.ttf");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/NoSuch.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
