/*
 * Opens an SDL window with an OpenGL ES context, then swaps and paces its frames. The constructor
 * acquires the video subsystem, window and context in that order, and the destructor releases them
 * in reverse. Present reads its settings from the current runtime on each call and reports the
 * drawable size back to it; with no current runtime it uses vsync and skips the size report.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/render/DriverAllocationsInternal.h"

namespace engine {
namespace {

SDL_Window* Sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

Window::Window(WindowSettings settings) {
    [[maybe_unused]] const DriverAllocations driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The backend draws into its own buffers and copies only colour here: no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.Width, settings.Height, flags);
    if (!_window) {
        // The message is copied before the cleanup calls, which may replace SDL's error text. A
        // throwing constructor never runs the destructor, so each failure path releases what was
        // already acquired.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open the window: " + reason);
    }
    _context = SDL_GL_CreateContext(Sdl(_window));
    if (!_context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(Sdl(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot create an OpenGL ES 3.0 context: " + reason);
    }
    RefreshDrawableSize();
    _lastPresent = std::chrono::steady_clock::now();
}

Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(Sdl(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshDrawableSize() {
    SDL_GL_GetDrawableSize(Sdl(_window), &_drawableWidth, &_drawableHeight);
    Runtime* runtime = Runtime::TryCurrent();
    // Comparing with the runtime's own size lets a runtime that becomes current after the window
    // opened receive it at the next Present.
    if (runtime && (runtime->ScreenWidth() != _drawableWidth || runtime->ScreenHeight() != _drawableHeight)) {
        runtime->SetScreenSize(_drawableWidth, _drawableHeight);
    }
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(Sdl(_window), static_cast<SDL_GLContext>(_context));
}

void Window::Present() {
    [[maybe_unused]] const DriverAllocations driver;
    Runtime* runtime = Runtime::TryCurrent();
    const int vsync = runtime ? runtime->VSyncCount() : 1;
    // The initial -100 makes the first Present apply an interval, barring that very count.
    if (vsync != _swapInterval) {
        SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0);
        _swapInterval = vsync;
    }
    SDL_GL_SwapWindow(Sdl(_window));
    RefreshDrawableSize();
    const int fps = runtime ? runtime->TargetFrameRate() : -1;
    if (vsync <= 0 && fps > 0) {
        const auto frame = std::chrono::nanoseconds(1'000'000'000 / fps);
        // At 50 fps a frame is 20 ms: after a present at 100 ms the next is due at 120. Arriving
        // at 112 sleeps 8 ms and records 120; arriving at 130 records 130.
        const auto due = _lastPresent + frame;
        const auto now = std::chrono::steady_clock::now();
        if (due > now)
            std::this_thread::sleep_for(due - now);
        // Late frames do not pile up a debt of catch-up frames.
        _lastPresent = std::max(due, now);
    } else {
        _lastPresent = std::chrono::steady_clock::now();
    }
}

}  // namespace engine
