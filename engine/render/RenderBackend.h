#pragma once
// The seam between the engine's draw lists and a graphics API. RenderService owns exactly one
// backend: NullRenderBackend (records the frame; the default, used by tests) or GlRenderBackend.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view Name() const = 0;
    /// Draws `frame`. Called on the main thread in the render phase of each frame.
    virtual void Render(const RenderFrame& frame) = 0;
    /// The pixels of the last rendered frame as RGBA8, bottom row first; false when this backend
    /// has no pixels (the null backend).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
        (void)rgba;
        (void)width;
        (void)height;
        return false;
    }
    /// Draw calls issued for the last frame.
    virtual int DrawCalls() const = 0;
};

}  // namespace engine
