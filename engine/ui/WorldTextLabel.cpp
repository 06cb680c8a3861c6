/*
 * Turns text into a mesh of one textured quad per visible glyph and shows it through the object's
 * mesh filter and renderer. Creation builds the mesh and material, attaches them and runs the
 * first Rebuild. Setters called earlier just store their values, since Rebuild returns while there
 * is no mesh. Text, line height and alignment shape the geometry and so rebuild it, whereas colour
 * lives in the material and changes without a rebuild.
 */
#include "engine/ui/WorldTextLabel.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Utf8.h"

namespace engine {

ENGINE_REGISTER_TYPE(WorldTextLabel);

namespace {

// Glyphs are rasterised at this size and scaled to LineHeight.
constexpr int kRasterPixels = 64;

}  // namespace

// An existing filter or renderer is reused, and its shared mesh or material is replaced by the
// label's own. The label keeps ownership of both through its unique pointers.
void WorldTextLabel::OnCreate() {
    _mesh = std::make_unique<engine::Mesh>(Owner().Name() + " (Text)");
    _material =
        std::make_unique<engine::Material>(Owner().Name() + " (Text)", Shader::Find("Unlit/Transparent"));
    _material->SetTexture("_MainTex", Ref<Texture>(Font::Default().Atlas()));
    _material->SetColor("_Color", _color);
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter)
        filter = Ref<MeshFilter>(Owner().AddComponent<MeshFilter>());
    filter->SetSharedMesh(Ref<engine::Mesh>(*_mesh));
    Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = Ref<MeshRenderer>(Owner().AddComponent<MeshRenderer>());
    renderer->SetSharedMaterial(Ref<engine::Material>(*_material));
    Rebuild();
}

void WorldTextLabel::SetText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
    Rebuild();
}

// Counts decoded characters, not bytes: "A" followed by U+1F600 is 5 bytes of UTF-8 but gives 1 +
// 2 = 3.
int WorldTextLabel::Utf16Length() const {
    int units = 0;
    for (const char32_t c : DecodeUtf8(_text))
        units += c > 0xFFFF ? 2 : 1;
    return units;
}

void WorldTextLabel::SetColor(engine::Color color) {
    _color = color;
    if (_material)
        _material->SetColor("_Color", _color);
}

void WorldTextLabel::SetLineHeight(float height) {
    // A zero, negative or NaN height fails the test and leaves the previous height in place.
    _lineHeight = height > 0 ? height : _lineHeight;
    Rebuild();
}

void WorldTextLabel::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    Rebuild();
}

void WorldTextLabel::Rebuild() {
    if (!_mesh)
        return;
    Font& font = Font::Default();
    // Starts with one line, so empty text still counts as one line and yields an empty mesh, which
    // clears what was drawn before.
    std::vector<std::u32string> lines(1);
    for (const char32_t c : DecodeUtf8(_text)) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    // Converts raster pixels to local units. If the font's line is 80 pixels high and _lineHeight
    // is 1, scale is 0.0125 and an advance of 40 pixels moves the pen 0.5 units.
    const float scale = _lineHeight / font.LineHeight(kRasterPixels);
    const float lineHeight = _lineHeight, ascender = font.Ascender(kRasterPixels) * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor's numbering, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    const int column = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // Top edge of the block relative to the origin, with y pointing up. For two lines of height 1,
    // upper rows give 0 (text hangs below the origin), middle rows 1 and lower rows 2.
    const float blockTop = row == 0 ? 0 : row == 1 ? blockHeight * 0.5f : blockHeight;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = font.MeasureWidth(lines[i], kRasterPixels) * scale;
        // Computed for each line from its own width, so centred and right-aligned lines of
        // different lengths line up.
        float penX = column == 0 ? 0 : column == 1 ? -width * 0.5f : -width;
        const float baseline = blockTop - ascender - lineHeight * static_cast<float>(i);
        for (const char32_t c : lines[i]) {
            const GlyphInfo& g = font.Glyph(c, kRasterPixels);
            // A glyph without an area, such as a space, adds no quad but still advances the pen
            // below.
            if (g.Size.x > 0 && g.Size.y > 0) {
                const float x0 = penX + g.Offset.x * scale, y0 = baseline + g.Offset.y * scale;
                const float x1 = x0 + g.Size.x * scale, y1 = y0 + g.Size.y * scale;
                const auto base = static_cast<uint32_t>(vertices.size());
                // Corners run lower left, upper left, upper right, lower right; the texture
                // coordinates must follow the same order.
                vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
                normals.insert(normals.end(), 4, Vector3{0, 0, -1});
                uv.insert(uv.end(), {{g.Uv.x, g.Uv.y}, {g.Uv.x, g.Uv.w}, {g.Uv.z, g.Uv.w}, {g.Uv.z, g.Uv.y}});
                indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
            }
            penX += g.Advance * scale;
        }
    }
    _mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(uv), std::move(indices));
}

void WorldTextLabel::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Text", _text);
    visitor("Color", _color);
    visitor("LineHeight", _lineHeight);
    visitor("Alignment", _alignment);
    // Loading fills the fields without going through the setters, so the height is checked and the
    // material and mesh are refreshed here. The negated test also catches NaN.
    if (visitor.IsLoading()) {
        if (!(_lineHeight > 0))
            _lineHeight = 1;
        SetColor(_color);
        Rebuild();
    }
}

}  // namespace engine
