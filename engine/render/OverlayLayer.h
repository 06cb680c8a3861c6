#pragma once
// An overlay layer draws screen-space geometry over the 3D scene (the UI canvases implement it).
// Layers register with RenderService while enabled; they are drawn by ascending SortingOrder,
// then in registration order.

#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    virtual int SortingOrder() const = 0;
    /// Appends this layer's draws for a screen of `width` x `height` pixels, bottom first.
    /// Geometry that must be rebuilt is rebuilt here, before it is listed.
    virtual void CollectOverlay(std::vector<OverlayDraw>& out, int width, int height) = 0;
};

}  // namespace engine
