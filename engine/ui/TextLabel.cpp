/*
 * Lays text out as one textured quad for each glyph that has an area. The text is decoded and
 * split into lines, measured at a pixel size that follows the canvas scale, and brought back to
 * canvas units. The preferred sizes use the same line split and raster size as OnPopulateMesh, so
 * they match the mesh it builds. Layout setters mark the vertices dirty, while a new font marks
 * everything dirty because the atlas texture changes with it.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

ENGINE_REGISTER_TYPE(TextLabel);

namespace {

std::vector<std::u32string> SplitLines(std::string_view text) {
    // Starts with one line, so empty text gives one empty line and a trailing newline adds
    // another.
    std::vector<std::u32string> lines(1);
    for (char32_t c : DecodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

void TextLabel::SetText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
    SetVerticesDirty();
}

void TextLabel::SetFontSize(int size) {
    _fontSize = std::clamp(size, 1, 512);
    SetVerticesDirty();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    SetVerticesDirty();
}

void TextLabel::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    SetVerticesDirty();
}

Font& TextLabel::GetFont() const {
    return _font ? *_font : Font::Default();
}

void TextLabel::SetFont(engine::Font* font) {
    _font = font;
    SetAllDirty();
}

Ref<Texture> TextLabel::MainTexture() const {
    return Ref<Texture>(GetFont().Atlas());
}

int TextLabel::RasterSize(float& unitsPerPixel) const {
    const Ref<Canvas> canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const int pixels =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(_fontSize) * scale)), 1, 512);
    // Taken from the rounded and clamped pixel size rather than from the scale, so the text keeps
    // its font size in canvas units. Font size 15 at scale 1.1 is 16.5, rasterised at 17 pixels,
    // and each pixel is then 15/17 of a unit.
    unitsPerPixel = static_cast<float>(_fontSize) / static_cast<float>(pixels);
    return pixels;
}

float TextLabel::PreferredWidth() const {
    float unitsPerPixel = 1;
    const int size = RasterSize(unitsPerPixel);
    float widest = 0;
    for (const std::u32string& line : SplitLines(_text))
        widest = std::max(widest, GetFont().MeasureWidth(line, size));
    return widest * unitsPerPixel;
}

float TextLabel::PreferredHeight() const {
    // Without this, the single empty line from SplitLines would count as one line of height.
    if (_text.empty())
        return 0;
    float unitsPerPixel = 1;
    const int size = RasterSize(unitsPerPixel);
    const auto lines = static_cast<float>(SplitLines(_text).size());
    return GetFont().LineHeight(size) * _lineSpacing * lines * unitsPerPixel;
}

void TextLabel::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (_text.empty())
        return;
    Font& font = GetFont();
    float unitsPerPixel = 1;
    const int size = RasterSize(unitsPerPixel);
    const std::vector<std::u32string> lines = SplitLines(_text);
    const float lineHeight = font.LineHeight(size) * _lineSpacing * unitsPerPixel;
    const float ascender = font.Ascender(size) * unitsPerPixel;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const engine::Rect r = GetRectTransform().Rect();
    const int column = static_cast<int>(_alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(_alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // In a rectangle from y -50 to 50, a block 40 high has its top at 50, 20 or -10 for the upper,
    // middle and lower rows.
    const float blockTop = row == 0   ? r.YMax()
                           : row == 1 ? r.Center().y + blockHeight * 0.5f
                                      : r.YMin() + blockHeight;
    const Color32 color = Color32::From(Color());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is measured by itself, so centred and right-aligned lines of different widths
        // each start at their own x.
        const float width = font.MeasureWidth(lines[i], size) * unitsPerPixel;
        float penX = column == 0 ? r.XMin() : column == 1 ? r.Center().x - width * 0.5f : r.XMax() - width;
        // The first baseline sits one ascender below the block's top.
        const float baseline = blockTop - ascender - lineHeight * static_cast<float>(i);
        for (char32_t c : lines[i]) {
            const GlyphInfo& g = font.Glyph(c, size);
            // A glyph without an area adds no quad but still moves the pen by its advance.
            if (g.Size.x > 0 && g.Size.y > 0) {
                const float x0 = penX + g.Offset.x * unitsPerPixel,
                            y0 = baseline + g.Offset.y * unitsPerPixel;
                const float x1 = x0 + g.Size.x * unitsPerPixel, y1 = y0 + g.Size.y * unitsPerPixel;
                // The corners run bottom-left, top-left, top-right, bottom-right; Uv.y goes with
                // the lower edge and Uv.w with the upper.
                const UIVertex corners[4] = {{{x0, y0, 0}, color, {g.Uv.x, g.Uv.y, 0, 0}},
                                             {{x0, y1, 0}, color, {g.Uv.x, g.Uv.w, 0, 0}},
                                             {{x1, y1, 0}, color, {g.Uv.z, g.Uv.w, 0, 0}},
                                             {{x1, y0, 0}, color, {g.Uv.z, g.Uv.y, 0, 0}}};
                vh.AddQuad(corners);
            }
            penX += g.Advance * unitsPerPixel;
        }
    }
}

void TextLabel::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor("Text", _text);
    visitor("FontSize", _fontSize);
    visitor("Alignment", _alignment);
    visitor("LineSpacing", _lineSpacing);
}

// Code points above U+FFFF take a surrogate pair in UTF-16, so the letter a followed by U+1F600
// counts as 3.
int TextLabel::Utf16Length() const {
    int units = 0;
    for (const char32_t c : DecodeUtf8(_text))
        units += c > 0xFFFF ? 2 : 1;
    return units;
}

}  // namespace engine
