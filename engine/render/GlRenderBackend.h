#pragma once
// engine::GlRenderBackend: draws frames with OpenGL ES 3.0 into its own framebuffer object (colour
// RGBA8 and depth, 4x multisampled where the driver can), sized to the frame's screen each frame, so
// headless and windowed runs draw the same way and screenshots read the same pixels. With a window
// the finished frame is resolved into a single-sampled colour buffer and copied to the window's
// back buffer; Window::Present shows it. Headless frames are resolved only when ReadPixels reads
// them, into a buffer deleted again afterwards.
//
// Meshes, textures and shader programs are uploaded on first use and again when their Version
// changes. Mesh draws arrive sorted by material; each material's uniforms are set once and each run
// of one mesh is a single instanced draw call. UI draws are transformed to screen pixels on the
// CPU, packed into one vertex buffer, and consecutive draws with the same material and texture
// share a draw call. A shader that fails to compile is logged once by name and its draws skipped.

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

class GlRenderBackend final : public RenderBackend {
public:
    /// A backend on a window-less EGL context; nullptr with the reason in `error` when no GL ES 3
    /// context can be created on this machine.
    static std::unique_ptr<GlRenderBackend> CreateHeadless(std::string* error = nullptr);
    /// A backend that draws into `window`'s context; the window must outlive the backend.
    static std::unique_ptr<GlRenderBackend> CreateForWindow(Window& window);

    ~GlRenderBackend() override;

    std::string_view Name() const override { return "gl"; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    int DrawCalls() const override;
    /// The GL renderer string (for example the software rasteriser's name).
    std::string DeviceName() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
