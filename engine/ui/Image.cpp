/*
 * Generates the mesh of a sprite in one of four layouts: stretched, sliced into nine parts, tiled,
 * or partly filled. The setters store a value and raise dirty flags; on the next rebuild
 * OnPopulateMesh picks the generator for the type. Each generator reduces its layout to pairs of
 * spans, one per axis, that tie a stretch of the rectangle to a stretch of the texture, and
 * AddQuad turns each pair into a quad. Borders and tiles are converted from sprite pixels to
 * rectangle units through PixelsPerUnit and the multiplier.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

ENGINE_REGISTER_TYPE(Image);

namespace {

// Tiles past this many per axis are not drawn: a sprite whose centre is a sliver of a pixel would
// otherwise build an unbounded mesh.
constexpr int kMaxTilesPerAxis = 256;

// One axis of a quad. Keeping position and texture coordinate together means that cutting or
// shifting a piece has to treat both alike.
struct Span {
    float A0, A1;  // position
    float T0, T1;  // texture coordinate
};

// Corners go bottom-left, top-left, top-right, bottom-right, the same order as the quad in
// Graphic::OnPopulateMesh.
void AddQuad(VertexHelper& vh, Span x, Span y, Color32 color) {
    const UIVertex corners[4] = {{{x.A0, y.A0, 0}, color, {x.T0, y.T0, 0, 0}},
                                 {{x.A0, y.A1, 0}, color, {x.T0, y.T1, 0, 0}},
                                 {{x.A1, y.A1, 0}, color, {x.T1, y.T1, 0, 0}},
                                 {{x.A1, y.A0, 0}, color, {x.T1, y.T0, 0, 0}}};
    vh.AddQuad(corners);
}

// The whole sprite (or, without one, the whole texture) laid over `r`: the x and y spans.
std::pair<Span, Span> WholeSprite(const engine::Rect& r, const engine::Sprite* sprite) {
    // The UV vector packs the minimum corner in x and y and the maximum corner in z and w.
    const Vector4 uv = sprite ? sprite->OuterUV() : Vector4{0, 0, 1, 1};
    return {{r.XMin(), r.XMax(), uv.x, uv.z}, {r.YMin(), r.YMax(), uv.y, uv.w}};
}

// Cuts [a0, a1] into tiles of `tile` units mapped onto [t0, t1]; the last tile is cut short and
// its texture span in proportion.
std::vector<Span> Tiles(float a0, float a1, float tile, float t0, float t1) {
    std::vector<Span> spans;
    // Written as a negation so that NaN also ends here with no tiles.
    if (!(a1 > a0))
        return spans;
    // A tile without a usable size becomes one stretched span. This happens when the borders use
    // up the sprite, as with a width of 16 and borders of 8 and 8, and it avoids dividing by zero
    // below.
    if (!(tile > 0) || !std::isfinite(tile)) {
        spans.push_back({a0, a1, t0, t1});
        return spans;
    }
    // Capped while still a float: a count past int's range does not convert (x86-64 gives the
    // lowest int, so no tiles; arm64 saturates).
    const float wanted = std::ceil((a1 - a0) / tile);
    const int count = wanted < kMaxTilesPerAxis ? static_cast<int>(wanted) : kMaxTilesPerAxis;
    for (int i = 0; i < count; ++i) {
        const float s0 = a0 + tile * static_cast<float>(i);
        const float s1 = std::min(s0 + tile, a1);
        // The texture span is scaled by the part of the tile that remains. Cutting 0 to 25 into
        // tiles of 10 gives 0-10, 10-20 and 20-25, the last showing the first half of the texture
        // span.
        spans.push_back({s0, s1, t0, t0 + (t1 - t0) * (s1 - s0) / tile});
    }
    return spans;
}

// A sprite's border in rect units.
struct FittedBorder {
    float Left, Bottom, Right, Top;
};

// Two borders of one axis that are wider together than `length` shrink in proportion and meet.
void ShrinkToFit(float& a, float& b, float length) {
    // Borders of 30 and 10 on a length of 20 give a factor of 0.5 and become 15 and 5, which meet
    // exactly. Without this the opposite edges would cross and the middle would turn inside out.
    // The second test keeps the divisor positive.
    if (a + b > length && a + b > 0) {
        const float f = length / (a + b);
        a *= f;
        b *= f;
    }
}

// `border` is in pixels (left, bottom, right, top), drawn at `pixelsPerUnit` on `r`.
FittedBorder FitBorder(Vector4 border, float pixelsPerUnit, const engine::Rect& r) {
    FittedBorder fitted{border.x / pixelsPerUnit, border.y / pixelsPerUnit, border.z / pixelsPerUnit,
                        border.w / pixelsPerUnit};
    ShrinkToFit(fitted.Left, fitted.Right, r.Width);
    ShrinkToFit(fitted.Bottom, fitted.Top, r.Height);
    return fitted;
}

}  // namespace

// Marks everything, not just the vertices: a new sprite can bring another texture, which
// UpdateMaterial has to hand to the renderer.
void Image::SetSprite(Ref<engine::Sprite> sprite) {
    if (sprite == _sprite)
        return;
    _sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetOverrideSprite(Ref<engine::Sprite> sprite) {
    if (sprite == _overrideSprite)
        return;
    _overrideSprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(ImageType type) {
    _type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    _fillCenter = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so that setting 1.5 on a full image counts as no change.
    value = math::Clamp01(value);
    if (value == _fillAmount)
        return;
    _fillAmount = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(engine::FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    // The floor keeps the value positive, since the generators divide by its product with
    // PixelsPerUnit().
    _pixelsPerUnitMultiplier = std::max(value, 0.01f);
    SetVerticesDirty();
}

// Sprite pixels per rectangle unit. A sprite at 200 under a canvas reference of 100 gives 2, so a
// border of 20 pixels is drawn 10 units wide. Without a sprite, or without a canvas that has a
// positive reference, 100 stands in for the absent value.
float Image::PixelsPerUnit() const {
    const Ref<engine::Sprite> sprite = ActiveSprite();
    const float spritePpu = sprite ? sprite->PixelsPerUnit() : 100.0f;
    const Ref<Canvas> canvas = GetCanvas();
    const float reference =
        canvas && canvas->ReferencePixelsPerUnit > 0 ? canvas->ReferencePixelsPerUnit : 100.0f;
    return spritePpu / reference;
}

Ref<Texture> Image::MainTexture() const {
    const Ref<engine::Sprite> sprite = ActiveSprite();
    if (sprite && sprite->Texture())
        return sprite->Texture();
    // A sprite without a texture falls back to the base class's white one, so the quad is drawn in
    // the plain colour.
    return Graphic::MainTexture();
}

// The area the sprite's pixels cover. The simple and filled layouts use it; the sliced and tiled
// generators work from the full rectangle, so preserving the aspect has no effect on them.
engine::Rect Image::DrawingRect(const engine::Sprite* sprite) const {
    const RectTransform& transform = GetRectTransform();
    engine::Rect r = transform.Rect();
    if (!sprite)
        return r;
    const Vector4 pad = sprite->Padding();
    // The size before the margins were cut. The aspect must come from this, or a trimmed sprite
    // would be drawn with the wrong proportions.
    const float fullW = sprite->Rect().Width + pad.x + pad.z;
    const float fullH = sprite->Rect().Height + pad.y + pad.w;
    if (_preserveAspect && fullW > 0 && fullH > 0 && r.Width != 0 && r.Height != 0) {
        const float spriteAspect = fullW / fullH;
        const Vector2 pivot = transform.Pivot();
        // The rectangle is too wide, so the width shrinks and the pivot decides where the slack
        // goes. A square sprite in 200 by 100 gets a width of 100; with a pivot of 0.5 it moves
        // right by 50, with 0 it stays at the left edge.
        if (r.Width / r.Height > spriteAspect) {
            const float w = r.Height * spriteAspect;
            r.X += (r.Width - w) * pivot.x;
            r.Width = w;
        } else {
            const float h = r.Width / spriteAspect;
            r.Y += (r.Height - h) * pivot.y;
            r.Height = h;
        }
    }
    // Leave out the margins that packing cut from the sprite.
    if (fullW > 0 && fullH > 0) {
        // Margins scale with the sprite. With a full width of 100 drawn 200 wide, a left margin of
        // 10 moves the left edge in by 20.
        const float sx = r.Width / fullW, sy = r.Height / fullH;
        r = {r.X + pad.x * sx, r.Y + pad.y * sy, r.Width - (pad.x + pad.z) * sx,
             r.Height - (pad.y + pad.w) * sy};
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const engine::Sprite* sprite = ActiveSprite().TryGet();
    switch (_type) {
        case ImageType::Simple:
            GenerateSimple(vh, sprite);
            break;
        case ImageType::Sliced: {
            const Vector4 b = sprite ? sprite->Border() : Vector4{};
            // The sum of squares is zero exactly when no side has a border. There is then nothing
            // to slice, and the sprite is stretched as a whole.
            if (sprite && b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0) {
                GenerateSliced(vh, *sprite);
            } else {
                GenerateSimple(vh, sprite);
            }
            break;
        }
        case ImageType::Tiled:
            if (sprite) {
                GenerateTiled(vh, *sprite);
            } else {
                GenerateSimple(vh, sprite);
            }
            break;
        case ImageType::Filled:
            GenerateFilled(vh, sprite);
            break;
    }
}

void Image::GenerateSimple(VertexHelper& vh, const engine::Sprite* sprite) {
    const auto [x, y] = WholeSprite(DrawingRect(sprite), sprite);
    AddQuad(vh, x, y, Color32::From(Color()));
}

void Image::GenerateFilled(VertexHelper& vh, const engine::Sprite* sprite) {
    // Leaves the mesh empty instead of adding a quad of no width.
    if (_fillAmount <= 0)
        return;
    auto [x, y] = WholeSprite(DrawingRect(sprite), sprite);
    // A reference, so the cut below changes x or y itself. Methods other than Horizontal fill
    // along y.
    Span& axis = _fillMethod == engine::FillMethod::Horizontal ? x : y;
    // Position and texture are cut at the same fraction, so the image is revealed rather than
    // squeezed. With an axis of 0 to 100 and an amount of 0.25, origin 0 keeps 0 to 25; another
    // origin keeps 75 to 100 with the last quarter of the texture.
    const float a = axis.A0 + (axis.A1 - axis.A0) * _fillAmount;
    const float t = axis.T0 + (axis.T1 - axis.T0) * _fillAmount;
    if (_fillOrigin == 0) {
        axis.A1 = a;
        axis.T1 = t;
    } else {
        axis.A0 = axis.A1 - (a - axis.A0);
        axis.T0 = axis.T1 - (t - axis.T0);
    }
    AddQuad(vh, x, y, Color32::From(Color()));
}

void Image::GenerateSliced(VertexHelper& vh, const engine::Sprite& sprite) {
    const engine::Rect r = GetRectTransform().Rect();
    const float k = PixelsPerUnit() * _pixelsPerUnitMultiplier;
    const Vector4 border = sprite.Border(), pad = sprite.Padding();
    const auto [bl, bb, br, bt] = FitBorder(border, k, r);
    // Four cut lines per axis bound three columns and three rows. With a width of 100, borders of
    // 20 pixels, k of 2 and no padding they lie at 0, 10, 90 and 100. Padding moves the two outer
    // lines inwards, as those margins hold no pixels.
    const float xs[4] = {r.XMin() + pad.x / k, r.XMin() + bl, r.XMax() - br, r.XMax() - pad.z / k};
    const float ys[4] = {r.YMin() + pad.y / k, r.YMin() + bb, r.YMax() - bt, r.YMax() - pad.w / k};
    const Vector4 outer = sprite.OuterUV(), inner = sprite.InnerUV();
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const Color32 color = Color32::From(Color());
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            // Leaves out the middle cell, so that the border alone is drawn as a frame.
            if (c == 1 && row == 1 && !_fillCenter)
                continue;
            AddQuad(vh, {xs[c], xs[c + 1], us[c], us[c + 1]}, {ys[row], ys[row + 1], vs[row], vs[row + 1]},
                    color);
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh, const engine::Sprite& sprite) {
    const engine::Rect r = GetRectTransform().Rect();
    const float k = PixelsPerUnit() * _pixelsPerUnitMultiplier;
    const Vector4 border = sprite.Border();
    const auto [bl, bb, br, bt] = FitBorder(border, k, r);
    const Vector4 outer = sprite.OuterUV(), inner = sprite.InnerUV();
    // The repeating part is the sprite without its borders. A sprite 64 wide with borders of 8, at
    // k of 1, has a tile of 48; on a rectangle 160 wide the inner 144 units take three tiles.
    const float tileW = (sprite.Rect().Width - border.x - border.z) / k;
    const float tileH = (sprite.Rect().Height - border.y - border.w) / k;
    const float x1 = r.XMin() + bl, x2 = r.XMax() - br, y1 = r.YMin() + bb, y2 = r.YMax() - bt;
    const std::vector<Span> columns = Tiles(x1, x2, tileW, inner.x, inner.z);
    const std::vector<Span> rows = Tiles(y1, y2, tileH, inner.y, inner.w);
    const Span left{r.XMin(), x1, outer.x, inner.x}, right{x2, r.XMax(), inner.z, outer.z};
    const Span bottom{r.YMin(), y1, outer.y, inner.y}, top{y2, r.YMax(), inner.w, outer.w};
    const Color32 color = Color32::From(Color());
    // Taken from the fitted borders, so a side without a border adds no quads of zero thickness.
    const bool hasLeft = bl > 0, hasRight = br > 0, hasBottom = bb > 0, hasTop = bt > 0;
    if (_fillCenter) {
        for (const Span& row : rows) {
            for (const Span& column : columns)
                AddQuad(vh, column, row, color);
        }
    }
    // The edges repeat in step with the centre tiles instead of stretching, and are drawn even
    // when the centre is left out.
    for (const Span& column : columns) {
        if (hasBottom)
            AddQuad(vh, column, bottom, color);
        if (hasTop)
            AddQuad(vh, column, top, color);
    }
    for (const Span& row : rows) {
        if (hasLeft)
            AddQuad(vh, left, row, color);
        if (hasRight)
            AddQuad(vh, right, row, color);
    }
    // Corners are drawn once each and do not repeat; one exists where both of its sides have a
    // border.
    if (hasLeft && hasBottom)
        AddQuad(vh, left, bottom, color);
    if (hasLeft && hasTop)
        AddQuad(vh, left, top, color);
    if (hasRight && hasBottom)
        AddQuad(vh, right, bottom, color);
    if (hasRight && hasTop)
        AddQuad(vh, right, top, color);
}

void Image::VisitFields(FieldVisitor& visitor) {
    // The base call marks the graphic dirty on loading before the fields below are read. That is
    // enough, since the flags are consumed later, in Rebuild.
    Graphic::VisitFields(visitor);
    visitor("Sprite", _sprite);
    visitor("OverrideSprite", _overrideSprite);
    visitor("Type", _type);
    visitor("PreserveAspect", _preserveAspect);
    visitor("FillCenter", _fillCenter);
    visitor("FillAmount", _fillAmount);
    visitor("FillMethod", _fillMethod);
    visitor("FillOrigin", _fillOrigin);
    visitor("PixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
}

}  // namespace engine
