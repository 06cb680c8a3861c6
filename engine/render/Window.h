#pragma once
// engine::Window: the game's one window with its OpenGL ES 3.0 context (SDL2). It owns SDL's
// video subsystem for its lifetime. Headless runs set SDL_VIDEODRIVER=offscreen, which renders
// with Mesa and needs no display server.
//
// Screen size: the engine's screen is the window's drawable size in pixels; the window reports it
// through Runtime::SetScreenSize when it opens and, when it has changed, at every Present.
// Settings: Present applies the runtime's VSyncCount as the swap interval and, with vsync off,
// waits so that frames follow the runtime's TargetFrameRate (none when it is <= 0).
//
// Events: the window takes no events from SDL's queue. engine::SdlInput::Pump (engine/input) is the
// one consumer; it turns quit, background and focus events into the runtime's application events.
// Frame loop of the app: input.Pump(); runtime.Step(dt); window.Present();

#include <chrono>
#include <string>

namespace engine {

struct WindowSettings {
    std::string Title = "Screw Puzzle";
    int Width = 540;  // phone portrait proportions
    int Height = 960;
    bool Resizable = true;
};

class Window {
public:
    /// Opens the window; throws std::runtime_error with SDL's message when it cannot.
    explicit Window(WindowSettings settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }

    /// Shows the frame drawn since the last call, picks up a changed drawable size, then paces to
    /// the target frame rate.
    void Present();
    /// Makes the window's GL context current on this thread.
    void MakeCurrent();
    /// The SDL_Window*, for engine modules that need SDL directly.
    void* NativeHandle() const { return _window; }

private:
    void RefreshDrawableSize();

    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    int _drawableWidth = 0, _drawableHeight = 0;
    int _swapInterval = -100;  // the interval last applied
    std::chrono::steady_clock::time_point _lastPresent;
};

}  // namespace engine
