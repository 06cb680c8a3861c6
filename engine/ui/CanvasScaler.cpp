/*
 * Computes a canvas scale factor from the screen size and the component's fields, keeping no state
 * between calls.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasScaler);

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    if (ScaleMode == CanvasScaleMode::ConstantPixelSize)
        return ScaleFactor;
    // Keeps zero and negative ratios out of the logarithms below.
    if (width <= 0 || height <= 0 || ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0)
        return 1;
    // With reference 1080 x 1920, a 2160 x 960 screen gives logs 1 and -1; a match of 0.5 blends
    // them to 0, so the factor is 1, where averaging the ratios 2 and 0.5 would give 1.25.
    const float logWidth = std::log2(static_cast<float>(width) / ReferenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(height) / ReferenceResolution.y);
    return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(MatchWidthOrHeight)));
}

void CanvasScaler::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("ScaleMode", ScaleMode);
    visitor("ReferenceResolution", ReferenceResolution);
    visitor("MatchWidthOrHeight", MatchWidthOrHeight);
    visitor("ScaleFactor", ScaleFactor);
    visitor("ReferencePixelsPerUnit", ReferencePixelsPerUnit);
}

}  // namespace engine
