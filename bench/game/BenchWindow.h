#pragma once
// A window with neither vsync nor a frame cap, for the frame rate the machine can give the player, and
// the benchmark game drawn into it. The window is made first so it outlives the game's renderer.
#include <memory>

#include "bench/game/BootedGame.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/World.h"

class BenchWindow {
public:
    BenchWindow() {
        Window::Options options;
        options.vsync = false;
        options.fpsCap = 0;
        window = Window::Create(options);
    }
    bool ok() const { return window != nullptr; }
    void DrawInto(BootedGame& game) {
        if (!game.ok) return;
        RenderSystem* render = RenderSystem::Of(game.host->world());
        render->SetBackend(std::make_unique<GLRenderBackend>(*window));
        render->SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }
    // One frame as the window runs it: input, step, draw.
    void Frame(BootedGame& game) {
        window->PollEvents(nullptr);
        game.host->Step(kFrame);
        game.host->world().Render();
    }

private:
    std::unique_ptr<Window> window;
};
