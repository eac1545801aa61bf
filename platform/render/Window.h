#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (depth and stencil), vsync, and a frame cap.
// Events are handed to the caller, who feeds input and the interface; a resize updates the drawable
// size the render backend reads every frame.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Brawnix Gym";
        bool vsync = true;
        bool resizable = true;
        bool hidden = false;  // an off-screen window for snapshots
        int fpsCap = 60;      // 0: no cap beyond vsync
    };

    // nullptr (with a log line) when no window or GL 3.3 context can be had.
    static std::unique_ptr<Window> Create(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending event to handler; returns false once the window has been asked to close.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
    // Shows the back buffer, then waits out the rest of the frame if the cap asks for it.
    void Present();
    void MakeCurrent();
    int drawableWidth() const;
    int drawableHeight() const;
    bool closeRequested() const { return closing; }
    SDL_Window* sdlWindow() const { return window; }
    int fpsCap = 60;

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool closing = false;
    unsigned long long lastPresent = 0;
};
