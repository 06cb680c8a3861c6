/*
 * Turns characters into cells of one glyph atlas and reports text metrics, using FreeType. Glyph
 * looks up its cache and on a miss calls Rasterise, which selects the size, renders the glyph,
 * finds a free cell with Place and copies the coverage into the atlas. The metric methods share
 * the same FreeType face, whose active size is switched as needed. Cells are not freed or moved,
 * so a cached Uv stays valid while the font lives.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#ifndef SCREW_ASSETS_DIR
#define SCREW_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// FreeType gives these metrics in 1/64 pixel: 640 becomes 10.0.
float FromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentSize = 0;
    std::unique_ptr<Texture> atlas;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;
    bool atlasFullReported = false;

    // The face belongs to the library, so it is closed first; the face is still null when Load
    // throws before opening it.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // The face has one active size, which glyph loading and the metrics read, so each caller
    // selects its size first. currentSize starts at 0, a value the clamped callers cannot pass, so
    // the first call takes effect.
    void UseSize(int size) {
        if (size == currentSize)
            return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        currentSize = size;
    }

    // Finds room for a w x h box on the shelves; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y) {
        // Boxes fill a shelf from left to right, and a new shelf starts above the tallest box of
        // the last one. At shelfX 1010 a box 20 wide would need 1031 columns, so it wraps to x 1;
        // with shelfY 1 and shelfHeight 12 the new shelfY is 14.
        if (shelfX + w + kPadding > kAtlasSize) {
            shelfX = kPadding;
            shelfY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        if (shelfY + h + kPadding > kAtlasSize || w + 2 * kPadding > kAtlasSize)
            return false;
        x = shelfX;
        y = shelfY;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    GlyphInfo Rasterise(char32_t codePoint, int size, const std::string& fontName) {
        UseSize(size);
        GlyphInfo info;
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            return info;
        const FT_GlyphSlot slot = face->glyph;
        info.Advance = FromFixed(slot->advance.x);
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        if (w == 0 || h == 0)
            return info;
        int x = 0, y = 0;
        // The advance is already set, so a glyph that finds no room still takes up its width in a
        // line of text.
        if (!Place(w, h, x, y)) {
            if (!atlasFullReported)
                Log::Error("Font '" + fontName + "': glyph atlas is full; new glyphs stay blank");
            atlasFullReported = true;
            return info;
        }
        // Atlas rows are bottom-up; the bitmap's first row is its top.
        std::vector<uint8_t>& pixels = atlas->MutablePixels();
        // A box placed at y 1 has its top row at atlas row 1022; with h 12 it reaches down to row
        // 1011, so its Uv runs from 1011/1024 to 1023/1024 vertically. Only the alpha byte is
        // written, which leaves the colour white.
        const int atlasTop = kAtlasSize - 1 - y;
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            const size_t dst =
                (static_cast<size_t>(atlasTop - row) * kAtlasSize + static_cast<size_t>(x)) * 4;
            for (int col = 0; col < w; ++col)
                pixels[dst + static_cast<size_t>(col) * 4 + 3] = src[col];
        }
        atlas->MarkChanged();
        // bitmap_top is measured from the baseline up to the top row, so a box 12 high with its
        // top at 9 starts at -3, below the baseline.
        info.Offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
        info.Size = {static_cast<float>(w), static_cast<float>(h)};
        const float inv = 1.0f / kAtlasSize;
        info.Uv = {static_cast<float>(x) * inv, static_cast<float>(atlasTop - h + 1) * inv,
                   static_cast<float>(x + w) * inv, static_cast<float>(atlasTop + 1) * inv};
        return info;
    }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl) : Object(std::move(name)), _impl(std::move(impl)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        throw std::runtime_error("Cannot load font '" + path + "': FreeType failed to start");
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        throw std::runtime_error("Cannot load font '" + path + "': not a readable font file");
    }
    const std::string name = std::filesystem::path(path).stem().string();
    impl->atlas = std::make_unique<Texture>(name + " Atlas", kAtlasSize, kAtlasSize);
    // White everywhere so that bilinear sampling at glyph edges never darkens the tint.
    impl->atlas->Fill({255, 255, 255, 0});
    return std::unique_ptr<Font>(new Font(name, std::move(impl)));
}

Font& Font::Default() {
    // The pointer is released into a static, so no destructor runs for this font at exit. If Load
    // throws, the next call tries again.
    static Font* font = Load(std::string(SCREW_ASSETS_DIR) + "/fonts/DejaVuSans.ttf").release();
    return *font;
}

const GlyphInfo& Font::Glyph(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
    auto it = _impl->glyphs.find(key);
    if (it == _impl->glyphs.end()) {
        // Blank and failed glyphs are cached too and not tried again. Map entries keep their
        // address when the map grows, so references returned earlier stay valid.
        it = _impl->glyphs.emplace(key, _impl->Rasterise(codePoint, pixelSize, Name())).first;
    }
    return it->second;
}

float Font::LineHeight(int pixelSize) {
    _impl->UseSize(std::clamp(pixelSize, 1, 512));
    return FromFixed(_impl->face->size->metrics.height);
}

float Font::Ascender(int pixelSize) {
    _impl->UseSize(std::clamp(pixelSize, 1, 512));
    return FromFixed(_impl->face->size->metrics.ascender);
}

float Font::Descender(int pixelSize) {
    _impl->UseSize(std::clamp(pixelSize, 1, 512));
    return FromFixed(_impl->face->size->metrics.descender);
}

float Font::MeasureWidth(std::u32string_view line, int pixelSize) {
    float width = 0;
    for (char32_t c : line)
        width += Glyph(c, pixelSize).Advance;
    return width;
}

Texture& Font::Atlas() {
    return *_impl->atlas;
}

}  // namespace engine
