#pragma once
// engine::TextLabel: a graphic that draws UTF-8 text with a glyph-atlas font (DejaVu Sans unless
// another font is set). Lines break at '\n' only; text beyond the rectangle is drawn, not cut.
// Alignment places the block of lines inside the rectangle. Glyphs are rasterised at FontSize
// times the canvas scale factor and drawn back at FontSize canvas units, so they stay sharp on
// large screens. Measurements (PreferredWidth, PreferredHeight) are in canvas units.

#include <string>
#include <string_view>

#include "engine/core/TypeName.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class TextLabel : public Graphic {
public:
    ENGINE_OBJECT_TYPE(TextLabel)

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    /// The text's length in UTF-16 code units (a character beyond the basic plane counts 2).
    int Utf16Length() const;
    int FontSize() const { return _fontSize; }
    /// Clamped to 1..512.
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    /// The font drawn with (the default font unless set).
    engine::Font& GetFont() const;
    /// `font` must outlive the label; nullptr goes back to the default font.
    void SetFont(engine::Font* font);

    /// Width of the widest line.
    float PreferredWidth() const;
    /// Height of all lines: line height times the line count (0 for empty text).
    float PreferredHeight() const;

    /// The font's glyph atlas.
    Ref<engine::Texture> MainTexture() const override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    /// The glyph pixel size for the current canvas, and its ratio to FontSize.
    int RasterSize(float& unitsPerPixel) const;

    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    engine::Font* _font = nullptr;
};

}  // namespace engine
