#pragma once
// A window with neither vsync nor a frame cap, for the frame rate the machine can give the player, and
// the benchmark game drawn into it. The window is made first so it outlives the game's renderer.
// The software renderer rasterises on threads of its own: the main thread's CPU time a frame (stepping the
// game, the draw calls, vertex work) is reported apart, as it bounds the frame rate on an idle machine.
#include <benchmark/benchmark.h>
#include <time.h>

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
        double start = ThreadSeconds();
        window->PollEvents(nullptr);
        game.host->Step(kFrame);
        game.host->world().Render();
        mainSeconds += ThreadSeconds() - start;
        ++frames;
    }
    // Frames before the measured ones (first uploads, the cached shadow map), not counted.
    void Warm(BootedGame& game, int count) {
        for (int i = 0; i < count; ++i)
            Frame(game);
        mainSeconds = 0;
        frames = 0;
    }
    // The frame rate and the main thread's milliseconds a frame, as counters of the benchmark.
    void Report(benchmark::State& state) const {
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        if (frames) state.counters["mainCpuMs"] = mainSeconds * 1000.0 / frames;
    }

private:
    static double ThreadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    }
    std::unique_ptr<Window> window;
    double mainSeconds = 0;
    long frames = 0;
};
