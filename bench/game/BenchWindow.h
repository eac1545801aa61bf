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
        auto made = std::make_unique<GLRenderBackend>(*window);
        backend = made.get();
        render->SetBackend(std::move(made));
        render->SetScreenSize(window->drawableWidth(), window->drawableHeight());
    }
    // One frame as the window runs it: input, step, draw.
    void Frame(BootedGame& game) {
        double start = ThreadSeconds();
        window->PollEvents(nullptr);
        game.host->Step(kFrame);
        double stepped = ThreadSeconds();
        game.host->world().Render();
        double end = ThreadSeconds();
        mainSeconds += end - start;
        drawSeconds += end - stepped;
        if (backend) {
            const GLRenderBackend::FrameStats& s = backend->lastFrameStats();
            sums.shadowTriangles += s.shadowTriangles;
            sums.skinnedTriangles += s.skinnedTriangles;
            sums.meshTriangles += s.meshTriangles;
            sums.interfaceTriangles += s.interfaceTriangles;
            sums.draws += s.shadowDraws + s.skinnedDraws + s.meshDraws + s.otherDraws + s.interfaceDraws;
            sums.cameraDraws += s.skinnedDraws + s.meshDraws + s.otherDraws;
            sums.shadowMs += s.shadowMs;
            sums.cameraMs += s.cameraMs;
            sums.skinMs += s.skinMs;
            sums.interfaceMs += s.interfaceMs;
            sums.interfaceBuildMs += s.interfaceBuildMs;
            sums.presentMs += s.presentMs;
        }
        ++frames;
    }
    // Frames before the measured ones (first uploads, the cached shadow map), not counted.
    void Warm(BootedGame& game, int count) {
        for (int i = 0; i < count; ++i)
            Frame(game);
        mainSeconds = 0;
        drawSeconds = 0;
        sums = {};
        frames = 0;
    }
    // The frame rate and the main thread's milliseconds a frame, as counters of the benchmark.
    void Report(benchmark::State& state) const {
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        if (!frames) return;
        auto perFrame = [&](double v) { return v / static_cast<double>(frames); };
        state.counters["mainCpuMs"] = perFrame(mainSeconds * 1000.0);
        // Of which drawing (the rest is the game's step): the software renderer's vertex work and
        // triangle setup run on the calling thread.
        state.counters["drawCpuMs"] = perFrame(drawSeconds * 1000.0);
        state.counters["draws"] = perFrame(sums.draws);
        state.counters["cameraDraws"] = perFrame(sums.cameraDraws);
        state.counters["shadowTris"] = perFrame(sums.shadowTriangles);
        state.counters["skinTris"] = perFrame(sums.skinnedTriangles);
        state.counters["meshTris"] = perFrame(sums.meshTriangles);
        state.counters["uiTris"] = perFrame(sums.interfaceTriangles);
        state.counters["shadowMs"] = perFrame(sums.shadowMs);
        state.counters["cameraMs"] = perFrame(sums.cameraMs);
        state.counters["skinMs"] = perFrame(sums.skinMs);
        state.counters["uiMs"] = perFrame(sums.interfaceMs);
        state.counters["uiBuildMs"] = perFrame(sums.interfaceBuildMs);
        state.counters["presentMs"] = perFrame(sums.presentMs);
    }

private:
    static double ThreadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    }
    std::unique_ptr<Window> window;
    GLRenderBackend* backend = nullptr;  // owned by the game's render system
    struct {
        double draws = 0, cameraDraws = 0, shadowTriangles = 0, skinnedTriangles = 0, meshTriangles = 0,
               interfaceTriangles = 0;
        double shadowMs = 0, cameraMs = 0, skinMs = 0, interfaceMs = 0, interfaceBuildMs = 0, presentMs = 0;
    } sums;
    double mainSeconds = 0;
    double drawSeconds = 0;
    long frames = 0;
};
