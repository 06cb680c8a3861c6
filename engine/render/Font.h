#pragma once
// engine::Font: a TrueType font rasterised on demand into one glyph atlas texture. Glyphs are
// cached per (code point, pixel size); the atlas is white with the glyph coverage in alpha, so
// any vertex colour tints it. Metrics are in pixels at the requested size, y up from the baseline.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

class Texture;

struct GlyphInfo {
    float Advance = 0;  // pen advance to the next glyph
    Vector2 Offset;     // bottom-left of the glyph box from the pen position on the baseline
    Vector2 Size;       // glyph box in pixels (0 for blanks)
    Vector4 Uv;         // atlas cell: uMin, vMin, uMax, vMax
};

class Font : public Object {
public:
    ENGINE_OBJECT_TYPE(Font)

    /// Loads a TrueType or OpenType file; throws std::runtime_error naming the file on failure.
    static std::unique_ptr<Font> Load(const std::string& path);
    /// The engine's UI font (DejaVu Sans from assets/fonts), loaded on first use.
    static Font& Default();

    ~Font() override;

    /// The glyph for `codePoint` at `pixelSize` (clamped to 1..512); code points the font lacks get
    /// its missing-glyph box. Rasterises into the atlas on first use.
    const GlyphInfo& Glyph(char32_t codePoint, int pixelSize);
    /// Distance between baselines of two lines.
    float LineHeight(int pixelSize);
    /// Height of the tallest glyphs above the baseline.
    float Ascender(int pixelSize);
    /// Depth below the baseline (a negative number).
    float Descender(int pixelSize);
    /// Width of one line of text: the sum of advances (no kerning).
    float MeasureWidth(std::u32string_view line, int pixelSize);

    /// The atlas that every glyph's Uv refers to.
    Texture& Atlas();

private:
    struct Impl;
    Font(std::string name, std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
