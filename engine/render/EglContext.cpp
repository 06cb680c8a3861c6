/*
 * Opens an OpenGL ES 3 context that has no window or surface and makes it current on request.
 * CreateSurfaceless goes through extension check, display, API binding, config and context in that
 * order; the first step that fails puts its reason in `error` and returns nullptr. The new context
 * is made current before it is handed back, and the destructor unbinds it from the calling thread
 * before destroying it.
 */
#include "engine/render/EglContextInternal.h"

#include <EGL/eglext.h>

#include <cstring>

namespace engine {

std::unique_ptr<EglContext> EglContext::CreateSurfaceless(std::string& error) {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        error = "eglGetPlatformDisplayEXT is missing";
        return nullptr;
    }
    // The display is shared by every context of the process and stays initialised until exit:
    // terminating it would break the other contexts.
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "cannot initialise the surfaceless EGL display";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind OpenGL ES";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // With no matching config `count` stays 0 and the context is created without one; it is bound
    // with EGL_NO_SURFACE, so there is no surface a config would have to match.
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL ES 3 context (EGL error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    auto result = std::unique_ptr<EglContext>(new EglContext(display, context));
    result->MakeCurrent();
    return result;
}

EglContext::~EglContext() {
    // EGL keeps a destroyed context alive while it is still current, so it is unbound first. If
    // another context is current, that one stays bound.
    if (eglGetCurrentContext() == _context)
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
}

void EglContext::MakeCurrent() {
    if (eglGetCurrentContext() != _context)
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
}

}  // namespace engine
