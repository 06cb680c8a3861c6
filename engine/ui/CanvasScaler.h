#pragma once
// engine::CanvasScaler: sets the scale factor of the canvas on its object from the screen size.
// With ScaleWithScreenSize the factor blends, in log space, the width ratio and the height ratio
// of the screen to ReferenceResolution: MatchWidthOrHeight 0 follows the width, 1 the height.
// With ConstantPixelSize the factor is ScaleFactor.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ENGINE_OBJECT_TYPE(CanvasScaler)

    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 ReferenceResolution{1080, 1920};
    float MatchWidthOrHeight = 0;
    float ScaleFactor = 1;
    float ReferencePixelsPerUnit = 100;

    /// The canvas scale factor for a screen of `width` x `height` pixels (1 for a degenerate
    /// screen or reference).
    float ComputeScaleFactor(int width, int height) const;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
