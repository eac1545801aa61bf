/*
 * Opens an SDL window with its GL context, pumps its events and paces its frames. Create either
 * returns a complete window or undoes the steps already taken and returns null. The caller's loop
 * then alternates PollEvents, drawing and Present; a close request is remembered, so PollEvents
 * keeps returning false from then on. The object holds one reference on SDL's video subsystem,
 * released by the destructor.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/runtime/Log.h"

std::unique_ptr<Window> Window::Create(const Options& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("[render] no video: {}", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::unique_ptr<Window> w(new Window());
    w->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                 o.height, flags);
    if (!w->window) {
        // The error is logged before any cleanup, since later SDL calls may replace its text.
        Log::Error("[render] cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        Log::Error("[render] no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(w->window);
        // Clearing the pointer makes the destructor skip its work when w goes out of scope;
        // otherwise the window would be destroyed and the subsystem released twice.
        w->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval and glGetString calls below need a current context.
    SDL_GL_MakeCurrent(w->window, w->context);
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Debug("[render] vsync not available");
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->fpsCap = o.fpsCap;
    Log::Debug("[render] OpenGL {} on {} (video driver {})",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return w;
}

Window::~Window() {
    // The context goes before its window, and the subsystem last.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closing = true;
        // The window id is compared so that closing another SDL window does not end this one.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window))
            closing = true;
        // The handler also receives the quit and close events, after the flag is set.
        if (handler) handler(e);
    }
    return !closing;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window, context);
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
    if (fpsCap > 0) {
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 frame = freq / static_cast<Uint64>(fpsCap);
        Uint64 now = SDL_GetPerformanceCounter();
        // The first call has no earlier time to measure from and never waits. At a cap of 60 with
        // a million ticks a second a frame is 16666 ticks; if 10000 have passed, 6666 remain and
        // the delay is 6 ms, fractions dropped.
        if (lastPresent && now - lastPresent < frame) {
            Uint32 ms = static_cast<Uint32>((frame - (now - lastPresent)) * 1000 / freq);
            if (ms > 0) SDL_Delay(ms);
            // Read again after the delay so that the next frame is timed from the end of the wait.
            now = SDL_GetPerformanceCounter();
        }
        lastPresent = now;
    }
}

// Measured in pixels, which can exceed the window's size in screen units on high-density displays.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}
