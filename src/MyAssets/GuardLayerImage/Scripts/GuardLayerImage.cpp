/*
 * Builds the mesh and material of a UI layer that leaves a hole around a target object and takes
 * pointer hits everywhere outside that hole. OnPopulateMesh looks up the target's image and picks
 * one of two paths; both call ComputeHole and lay the guard strips, and the image path then adds
 * sprite quads. ComputeHole leaves the edges and scale factors in fields, so it has to run before
 * CornerGrid and the sprite generators, which read them; IsRaycastLocationValid tests against the
 * same edges later. UpdateMaterial likewise takes its texture from the targetImage that mesh
 * generation stored.
 */
#include "MyAssets/GuardLayerImage/Scripts/GuardLayerImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"

ENGINE_REGISTER_TYPE(QuaverUtil::GuardLayerImage);

namespace QuaverUtil {
namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::VertexHelper;

constexpr Color32 kGuardColor{255, 255, 255, 0};
constexpr Color32 kSpriteColor{255, 255, 255, 255};

// Four vertices in the order (x0, y0), (x0, y1), (x1, y1), (x1, y0), never shared.
void AddQuadVertices(VertexHelper& vh, float x0, float y0, float x1, float y1, Color32 color, float uLo,
                     float vLo, float uHi, float vHi) {
    vh.AddVert(Vector3{x0, y0, 0}, color, Vector2{uLo, vLo});
    vh.AddVert(Vector3{x0, y1, 0}, color, Vector2{uLo, vHi});
    vh.AddVert(Vector3{x1, y1, 0}, color, Vector2{uHi, vHi});
    vh.AddVert(Vector3{x1, y0, 0}, color, Vector2{uHi, vLo});
}

void AddSpriteQuad(VertexHelper& vh, float x0, float y0, float x1, float y1, float uLo, float vLo, float uHi,
                   float vHi) {
    AddQuadVertices(vh, x0, y0, x1, y1, kSpriteColor, uLo, vLo, uHi, vHi);
}

// Triangles (b, b + 1, b + 2) and (b + 2, b + 3, b) for each quad from vertex `first` on.
void AddQuadTriangles(VertexHelper& vh, int first) {
    // The bound b + 3 skips an incomplete last quad. Callers pass the vertex count from before
    // their own quads: with 16 strip vertices and one sprite quad, first = 16 indexes only
    // vertices 16 to 19, so the strips do not get their triangles twice.
    for (int b = first; b + 3 < vh.CurrentVertCount(); b += 4) {
        vh.AddTriangle(b, b + 1, b + 2);
        vh.AddTriangle(b + 2, b + 3, b);
    }
}

// ceil(span / size) as a count: not finite or below zero gives 0; capped per axis.
int TileCount(float span, float size) {
    if (size == 0)  // the quotient would not be finite; dividing by zero is undefined to the sanitizer
        return 0;
    // A span of 250 with tiles of 100 gives ceil(2.5) = 3, the last tile being partial. The range
    // is checked and capped while the value is still a double, because converting an out-of-range
    // double to int is undefined.
    const double quotient = std::ceil(static_cast<double>(span) / static_cast<double>(size));
    if (!std::isfinite(quotient) || quotient < 0)
        return 0;
    return static_cast<int>(std::min(quotient, static_cast<double>(GuardLayerImage::MaxTilesPerAxis)));
}

int ColorId() {
    // The name is looked up once, on the first call, and the id is reused by later material
    // rebuilds.
    static const int id = engine::PropertyToId("_Color");
    return id;
}

}  // namespace

void GuardLayerImage::SetMargin(engine::Vector2 value) {
    // The threshold is on the squared length, so a move shorter than 0.00001 units is dropped
    // without a rebuild.
    const Vector2 d = value - _margin;
    if (d.x * d.x + d.y * d.y < 1e-10f)
        return;
    _margin = value;
    SetAllDirty();
}

void GuardLayerImage::SetTargetObject(engine::Ref<engine::SceneObject> target) {
    targetObject = std::move(target);
    // Marking only the vertices would not do here: a new target can bring another texture, and
    // that is handed over in UpdateMaterial.
    SetAllDirty();
}

void GuardLayerImage::OnGraphicCreate() {
    initialized = false;
}

void GuardLayerImage::OnGraphicStart() {
    ResizeRectTransform();
}

void GuardLayerImage::OnFrame() {
    // This branch returns before lastRectTransform is recorded, so with a UI target already set
    // the next frame still sees a difference and marks the vertices once more.
    if (!initialized) {
        ResizeRectTransform();
        SetAllDirty();
        initialized = true;
        return;
    }
    if (!targetObject)
        return;
    // A target whose transform is not a RectTransform yields null here, which compares equal to
    // "none seen yet" and triggers nothing.
    auto* rect = dynamic_cast<engine::RectTransform*>(&targetObject->GetTransform());
    engine::RectTransform* last = lastRectTransform ? lastRectTransform.Raw() : nullptr;
    if (rect != last) {
        ResizeRectTransform();
        SetVerticesDirty();
        lastRectTransform = rect;
    }
}

void GuardLayerImage::ResizeRectTransform() {
    engine::RectTransform& rect = GetRectTransform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    // EmitGuardStrips counts its vertices from 0 up to the layer's width and height, which matches
    // the rectangle only while the pivot is its bottom-left corner.
    rect.SetPivot({0, 0});
}

bool GuardLayerImage::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Ref<engine::Camera>) {
    const engine::Ref<engine::Canvas> canvas = GetCanvas();
    const Vector3 cs = canvas ? canvas->WorldScale() : Vector3{1, 1, 1};
    // The edges are in canvas units, so the screen point is converted first: at a world scale of 2
    // the point (300, 200) becomes (150, 100). Without a canvas the scale counts as 1. The event
    // camera plays no part in the test.
    const float x = screenPoint.x / cs.x, y = screenPoint.y / cs.y;
    const bool insideHole = centerL <= x && x <= centerR && centerB <= y && y <= centerT;
    return !insideHole;
}

void GuardLayerImage::OnPointerClick(const engine::UIPointerEvent&) {
    onClickAction.Invoke();
}

void GuardLayerImage::UpdateMaterial() {
    // The instance is made only while no material is assigned; later rebuilds find it assigned and
    // go straight to the colour. _ownMaterial keeps it alive, since SetMaterial is given just a
    // reference to it. If the shader is not found, the renderer is left untouched and the lookup
    // is tried again at the next rebuild.
    if (!AssignedMaterial()) {
        const engine::Ref<engine::Shader> shader = engine::Shader::Find("UI/TutorialLayerImage");
        if (!shader) {
            engine::Log::Error("シェーダーが見つかりません");
            return;
        }
        _ownMaterial = std::make_unique<engine::Material>("UI/TutorialLayerImage (Instance)", shader);
        SetMaterial(engine::Ref<engine::Material>(*_ownMaterial));
    }
    engine::Material& material = *AssignedMaterial();
    material.SetColor(ColorId(), Color());
    engine::CanvasRenderer& renderer = GetCanvasRenderer();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(AssignedMaterial(), 0);
    // targetImage dates from the last mesh generation, which is why geometry has to be rebuilt
    // before the material when the target changes.
    if (targetImage)
        renderer.SetTexture(targetImage->MainTexture());
}

void GuardLayerImage::UpdateGeometry() {
    // Without a canvas nothing is generated, not even an empty mesh: what was drawn stays.
    if (!GetCanvas())
        return;
    Graphic::UpdateGeometry();
}

void GuardLayerImage::OnPopulateMesh(engine::VertexHelper& vh) {
    if (!GetCanvas())
        return;
    // Clearing comes before the target check, so a layer without a target ends up with an empty
    // mesh and draws no guard strips.
    vh.Clear();
    if (!targetObject)
        return;
    // The component is fetched afresh at each generation, so adding or removing an image on the
    // target changes the path taken at the next rebuild.
    targetImage = targetObject->GetComponent<engine::Image>();
    if (targetImage)
        OnPopulateMeshImage(vh);
    else
        OnPopulateMeshRect(vh);
}

engine::Vector2 GuardLayerImage::TargetScreenPosition(const engine::Canvas& canvas) const {
    const Vector3 p = targetObject->GetTransform().Position();
    // A camera canvas without its camera is laid out as an overlay, and so is its hole.
    if (canvas.RenderMode == engine::CanvasRenderMode::ScreenSpaceOverlay || !canvas.WorldCamera)
        return {p.x, p.y};
    const Vector3 s = canvas.WorldCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
}

void GuardLayerImage::ComputeHole(const engine::Canvas& canvas, engine::Vector2 screen,
                                  const engine::RectTransform& target, bool preserveAspect) {
    const Vector3 cs = canvas.WorldScale();
    const Vector3 ts = targetObject->GetTransform().LossyScale();
    // The target's size is in its own local units; its world scale over the canvas's world scale
    // turns that size into canvas units.
    scaleX = ts.x / cs.x;
    scaleY = ts.y / cs.y;
    const float w = target.Rect().Width, h = target.Rect().Height;
    float W = w * scaleX, H = h * scaleY;
    // This branch reads targetSprite, so only a caller that has just set it may pass true. The
    // longer side is cut to the sprite's ratio: for a 200 x 100 target and a square sprite, a = 1
    // and w / h = 2, so W shrinks to 100 while H stays.
    if (preserveAspect) {
        const engine::Rect spriteRect = targetSprite->Rect();
        const float a = spriteRect.Width / spriteRect.Height;
        if (w / h < a)
            H = W / a;
        else
            W = a * H;
    }
    // The screen position is that of the pivot, so the size is split around it. With x = 400, a
    // canvas scale of 2, W = 100, pivot 0.5 and margin 10, cx is 200 and the hole runs from 140 to
    // 260.
    const float cx = screen.x / cs.x, cy = screen.y / cs.y;
    const Vector2 pivot = target.Pivot();
    centerL = cx - W * pivot.x - _margin.x;
    centerR = cx + W * (1 - pivot.x) + _margin.x;
    centerT = cy + H * (1 - pivot.y) + _margin.y;
    centerB = cy - H * pivot.y - _margin.y;
}

void GuardLayerImage::EmitGuardStrips(engine::VertexHelper& vh, float left, float right, float top,
                                      float bottom) {
    const engine::Rect own = GetRectTransform().Rect();
    const float d = own.Width, e = own.Height;
    // The left and right strips take the full height, and the top and bottom ones only fill the
    // gap between them, so no area is covered twice. In an 800 x 600 layer with a hole of 140 to
    // 260 by 115 to 185, the top strip spans x 140 to 260 and y 185 to 600.
    AddQuadVertices(vh, 0, 0, left, e, kGuardColor, 0, 0, 0, 0);
    AddQuadVertices(vh, right, 0, d, e, kGuardColor, 0, 0, 0, 0);
    AddQuadVertices(vh, left, top, right, e, kGuardColor, 0, 0, 0, 0);
    AddQuadVertices(vh, left, 0, right, bottom, kGuardColor, 0, 0, 0, 0);
    // Starting at vertex 0 requires the strips to be the first quads in the cleared helper.
    AddQuadTriangles(vh, 0);
}

void GuardLayerImage::OnPopulateMeshRect(engine::VertexHelper& vh) {
    const engine::Canvas& canvas = *GetCanvas();
    const Vector2 screen = TargetScreenPosition(canvas);
    auto* target = dynamic_cast<engine::RectTransform*>(&targetObject->GetTransform());
    if (!target)
        return;
    // Aspect is not preserved on this path because there is no image: targetSprite may be empty or
    // left over from an earlier target.
    ComputeHole(canvas, screen, *target, false);
    EmitGuardStrips(vh, centerL, centerR, centerT, centerB);
}

float GuardLayerImage::PixelsPerUnitOfTarget() const {
    return targetImage->PixelsPerUnit() * targetImage->PixelsPerUnitMultiplier();
}

void GuardLayerImage::OnPopulateMeshImage(engine::VertexHelper& vh) {
    if (!targetImage)
        return;
    targetSprite = targetImage->ActiveSprite();
    // Without an active sprite the helper stays as OnPopulateMesh cleared it, strips included.
    if (!targetSprite)
        return;
    const engine::Image& image = *targetImage;
    const engine::Sprite& sprite = *targetSprite;
    const engine::Canvas& canvas = *GetCanvas();
    // The reference form of the cast throws std::bad_cast on a mismatch, so a target carrying an
    // image must have a RectTransform.
    const auto& target = dynamic_cast<const engine::RectTransform&>(targetObject->GetTransform());
    ComputeHole(canvas, TargetScreenPosition(canvas), target,
                image.Type() == engine::ImageType::Simple && image.PreserveAspect());

    // The insets move only the strips inwards, to meet the outer edges that CornerGrid gives the
    // sliced area. centerL to centerB stay as they are, so the raycast filter keeps using the hole
    // without insets.
    float pl = 0, pr = 0, pb = 0, pt = 0;
    if (image.Type() == engine::ImageType::Sliced) {
        const float k = PixelsPerUnitOfTarget();
        const Vector4 inset = sprite.Padding(), border = sprite.Border();
        const float w = target.Rect().Width, h = target.Rect().Height;
        pl = scaleX * inset.x / k;
        pr = scaleX * inset.z / k;
        pb = scaleY * inset.y / k;
        pt = scaleY * inset.w / k;
        const bool rectangle = sprite.PackingMode() == engine::SpritePackingMode::Rectangle;
        const float bw = scaleX * border.x / k + scaleX * border.z / k;
        if (bw != 0 && bw > w && rectangle) {
            pl *= w / bw;
            pr *= w / bw;
        }
        const float bh = scaleY * border.y / k + scaleY * border.w / k;
        if (bh != 0 && bh > h && rectangle) {
            pb *= h / bh;
            pt *= h / bh;
        }
    }
    EmitGuardStrips(vh, centerL + pl, centerR - pr, centerT - pt, centerB + pb);

    switch (image.Type()) {
        case engine::ImageType::Simple:
        case engine::ImageType::Filled:
            // A filled image gets the same whole quad as a simple one; its fill amount is not
            // read.
            GenerateSimpleSpriteArea(vh);
            break;
        case engine::ImageType::Sliced: {
            const Vector4 b = sprite.Border();
            // With all four borders at zero there is nothing to slice, and one stretched quad is
            // enough.
            if (b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0)
                GenerateSlicedSpriteArea(vh);
            else
                GenerateSimpleSpriteArea(vh);
            break;
        }
        case engine::ImageType::Tiled:
            GenerateTiledSpriteArea(vh);
            break;
    }
}

void GuardLayerImage::GenerateSimpleSpriteArea(engine::VertexHelper& vh) {
    const engine::Sprite& sprite = *targetSprite;
    const engine::Rect r = sprite.Rect();
    const float tw = sprite.TextureWidth(), th = sprite.TextureHeight();
    const int first = vh.CurrentVertCount();
    // Texture coordinates are the sprite's pixel rectangle over the texture size: a sprite at X =
    // 64, 32 wide, in a texture 128 wide runs from u = 0.5 to 0.75. The quad fills the hole with
    // its margin, so a margin stretches the sprite.
    AddSpriteQuad(vh, centerL, centerB, centerR, centerT, r.X / tw, r.Y / th, (r.X + r.Width) / tw,
                  (r.Y + r.Height) / th);
    AddQuadTriangles(vh, first);
}

GuardLayerImage::Grid GuardLayerImage::CornerGrid() const {
    const engine::Sprite& sprite = *targetSprite;
    const auto& target = dynamic_cast<const engine::RectTransform&>(targetObject->GetTransform());
    const float w = target.Rect().Width, h = target.Rect().Height;
    const float k = PixelsPerUnitOfTarget();
    const Vector4 border = sprite.Border(), inset = sprite.Padding();
    float bl = scaleX * border.x / k, br = scaleX * border.z / k;
    float bb = scaleY * border.y / k, bt = scaleY * border.w / k;
    float pl = scaleX * inset.x / k, pr = scaleX * inset.z / k;
    float pb = scaleY * inset.y / k, pt = scaleY * inset.w / k;
    const bool rectangle = sprite.PackingMode() == engine::SpritePackingMode::Rectangle;
    if (bl + br != 0 && bl + br > w) {
        const float f = w / (bl + br);
        if (rectangle) {
            pl *= f;
            pr *= f;
        } else {
            bl *= f;
            br *= f;
        }
    }
    if (bb + bt != 0 && bb + bt > h) {
        const float f = h / (bb + bt);
        if (rectangle) {
            pb *= f;
            pt *= f;
        } else {
            bb *= f;
            bt *= f;
        }
    }
    const Vector4 outer = sprite.OuterUV(), inner = sprite.InnerUV();
    // Each axis lists outer edge, border, border, outer edge, from left to right and from bottom
    // to top. Positions and texture coordinates share their indices, so cell c spans X[c] to X[c +
    // 1] and U[c] to U[c + 1].
    return Grid{{centerL + pl, centerL + bl, centerR - br, centerR - pr},
                {centerB + pb, centerB + bb, centerT - bt, centerT - pt},
                {outer.x, inner.x, inner.z, outer.z},
                {outer.y, inner.y, inner.w, outer.w}};
}

void GuardLayerImage::GenerateSlicedSpriteArea(engine::VertexHelper& vh) {
    const Grid g = CornerGrid();
    const int first = vh.CurrentVertCount();
    // Nine quads go in column by column, each with its own four vertices, because the helper's
    // triangles expect four consecutive vertices per quad.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            AddSpriteQuad(vh, g.X[c], g.Y[r], g.X[c + 1], g.Y[r + 1], g.U[c], g.V[r], g.U[c + 1], g.V[r + 1]);
    }
    AddQuadTriangles(vh, first);
}

void GuardLayerImage::GenerateTiledSpriteArea(engine::VertexHelper& vh) {
    const Grid g = CornerGrid();
    const engine::Sprite& sprite = *targetSprite;
    const auto& target = dynamic_cast<const engine::RectTransform&>(targetObject->GetTransform());
    const float w = target.Rect().Width, h = target.Rect().Height;
    const float k = PixelsPerUnitOfTarget();
    const Vector4 border = sprite.Border(), outer = sprite.OuterUV(), inner = sprite.InnerUV();
    const engine::Rect rect = sprite.Rect();
    const int first = vh.CurrentVertCount();

    // The four corners are drawn once, at border size; only the edges and the centre repeat.
    AddSpriteQuad(vh, g.X[0], g.Y[0], g.X[1], g.Y[1], g.U[0], g.V[0], g.U[1], g.V[1]);
    AddSpriteQuad(vh, g.X[0], g.Y[2], g.X[1], g.Y[3], g.U[0], g.V[2], g.U[1], g.V[3]);
    AddSpriteQuad(vh, g.X[2], g.Y[0], g.X[3], g.Y[1], g.U[2], g.V[0], g.U[3], g.V[1]);
    AddSpriteQuad(vh, g.X[2], g.Y[2], g.X[3], g.Y[3], g.U[2], g.V[2], g.U[3], g.V[3]);

    const float ox = g.X[0], oy = g.Y[0];
    const float ul = border.x / k, ur = border.z / k, ub = border.y / k, ut = border.w / k;
    const float xEnd = w - ur + 2 * _margin.x, yEnd = h - ut + 2 * _margin.y;
    // Take a sprite 64 wide with borders of 16, no margin, k = 1 and w = 100: tw is 32, xEnd is 84
    // and the span from 16 to 84 needs ceil(68 / 32) = 3 columns.
    float tw = (rect.Width + 2 * _margin.x - border.x - border.z) / k;
    float th = (rect.Height + 2 * _margin.y - border.y - border.w) / k;
    const int nx = TileCount(xEnd - ul, tw), ny = TileCount(yEnd - ub, th);
    if (!(tw > 0))
        tw = xEnd - ul;
    if (!(th > 0))
        th = yEnd - ub;

    struct Span {
        float Lo, Hi, TexEnd;
    };
    // Positions are relative to ox. In that example column 2 runs from 80 to 112 and is cut at 84,
    // so its texture ends 4 / 32, an eighth, of the way across the sprite's centre. Cutting the
    // texture with the quad keeps the pattern from being squeezed.
    auto column = [&](int i) {
        Span s{ul + tw * static_cast<float>(i), ul + tw * static_cast<float>(i + 1), inner.z};
        if (s.Hi > xEnd) {
            s.TexEnd = inner.x + (inner.z - inner.x) * (xEnd - s.Lo) / (s.Hi - s.Lo);
            s.Hi = xEnd;
        }
        return s;
    };
    auto row = [&](int j) {
        Span s{ub + th * static_cast<float>(j), ub + th * static_cast<float>(j + 1), inner.w};
        if (s.Hi > yEnd) {
            s.TexEnd = inner.y + (inner.w - inner.y) * (yEnd - s.Lo) / (s.Hi - s.Lo);
            s.Hi = yEnd;
        }
        return s;
    };
    // Three columns and two rows give 4 corners, 6 bottom and top pieces, 4 side pieces and 6
    // centre tiles: 20 quads, or 80 vertices.
    for (int i = 0; i < nx; ++i) {
        const Span c = column(i);
        AddSpriteQuad(vh, ox + c.Lo, oy, ox + c.Hi, oy + ub, inner.x, outer.y, c.TexEnd, inner.y);
        AddSpriteQuad(vh, ox + c.Lo, g.Y[2], ox + c.Hi, g.Y[3], inner.x, inner.w, c.TexEnd, outer.w);
    }
    for (int j = 0; j < ny; ++j) {
        const Span r = row(j);
        AddSpriteQuad(vh, ox, oy + r.Lo, ox + ul, oy + r.Hi, outer.x, inner.y, inner.x, r.TexEnd);
        AddSpriteQuad(vh, ox + xEnd, oy + r.Lo, ox + xEnd + ur, oy + r.Hi, inner.z, inner.y, outer.z,
                      r.TexEnd);
    }
    for (int j = 0; j < ny; ++j) {
        const Span r = row(j);
        for (int i = 0; i < nx; ++i) {
            const Span c = column(i);
            AddSpriteQuad(vh, ox + c.Lo, oy + r.Lo, ox + c.Hi, oy + r.Hi, inner.x, inner.y, c.TexEnd,
                          r.TexEnd);
        }
    }
    AddQuadTriangles(vh, first);
}

void GuardLayerImage::VisitFields(engine::FieldVisitor& visitor) {
    // Only the target, the margin and the click listeners are visited here besides the base
    // fields; the edges, scales and sprite are worked out again by mesh generation.
    Image::VisitFields(visitor);
    visitor("targetObject", targetObject);
    visitor("margin", _margin);
    visitor("onClickAction", onClickAction);
}

}  // namespace QuaverUtil
