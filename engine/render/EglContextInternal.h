#pragma once
// A window-less OpenGL ES 3 context on EGL's surfaceless platform (Mesa), for headless rendering
// into framebuffer objects. Private to the render module.

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    /// A new ES 3 context, or nullptr with the reason in `error`.
    static std::unique_ptr<EglContext> CreateSurfaceless(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    /// Makes the context current on this thread (cheap when it already is).
    void MakeCurrent();

private:
    EglContext(EGLDisplay display, EGLContext context) : _display(display), _context(context) {}
    EGLDisplay _display;
    EGLContext _context;
};

}  // namespace engine
