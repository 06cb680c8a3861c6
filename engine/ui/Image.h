#pragma once
// engine::Image: a graphic that draws a sprite.
//
// The active sprite is OverrideSprite when set, else Sprite; with neither, the image is a plain
// quad in its colour. Types:
//   Simple  the sprite stretched over the rectangle (PreserveAspect fits it inside, centred);
//   Sliced  nine slices: the border stays PixelsPerUnit-sized, the centre stretches (borders
//           larger than the rectangle shrink in proportion); a sprite without a border draws simple;
//   Tiled   corners as sliced, edges and centre repeated at their sprite size, the last tile cut;
//   Filled  the part FillAmount (0..1) of the simple quad from FillOrigin along FillMethod.
// Canvas units per sprite pixel: PixelsPerUnit() = sprite pixels per unit / canvas reference
// pixels per unit (100 without a canvas), times PixelsPerUnitMultiplier.

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
public:
    ENGINE_OBJECT_TYPE(Image)

    Ref<engine::Sprite> Sprite() const { return _sprite; }
    void SetSprite(Ref<engine::Sprite> sprite);
    Ref<engine::Sprite> OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(Ref<engine::Sprite> sprite);
    Ref<engine::Sprite> ActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);
    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float value);
    engine::FillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(engine::FillMethod method);
    /// 0 fills from the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);
    /// Sprite pixels per canvas unit, before the multiplier.
    float PixelsPerUnit() const;

    /// The active sprite's texture, else white.
    Ref<engine::Texture> MainTexture() const override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void GenerateSimple(VertexHelper& vh, const engine::Sprite* sprite);
    void GenerateSliced(VertexHelper& vh, const engine::Sprite& sprite);
    void GenerateTiled(VertexHelper& vh, const engine::Sprite& sprite);
    void GenerateFilled(VertexHelper& vh, const engine::Sprite* sprite);
    /// The rectangle the sprite is drawn in: the rect, fitted to the sprite's aspect when asked.
    engine::Rect DrawingRect(const engine::Sprite* sprite) const;

    Ref<engine::Sprite> _sprite;
    Ref<engine::Sprite> _overrideSprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    float _fillAmount = 1;
    engine::FillMethod _fillMethod = engine::FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _pixelsPerUnitMultiplier = 1;
};

}  // namespace engine
