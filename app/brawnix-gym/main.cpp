// The game. With --frames every frame advances the game by exactly 1/60 s, in the window too, so frame N is
// the same moment of the game on any machine; otherwise the window runs on real time.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "CommandLine.h"
#include "WindowPump.h"
#include "content/GameHost.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/Log.h"
#include "platform/services/Application.h"

namespace {
std::atomic<bool> quitRequested{false};
void OnSignal(int) {
    quitRequested = true;
}
constexpr float kFrameSeconds = 1.0f / 60.0f;
bool Quitting() {
    return quitRequested || Application::QuitRequested();
}
// A start situation that could not be entered ends the run: a tester's script must not go on unnoticed.
bool StartFailed(const GameHost& host) {
    if (host.startError().empty()) return false;
    std::fprintf(stderr, "brawnix-gym: %s\n", host.startError().c_str());
    return true;
}

int RunHeadless(GameHost& host, const CommandLine& cl) {
    if (cl.frames >= 0) {
        for (int i = 0; i < cl.frames && !Quitting(); ++i) {
            host.Step(kFrameSeconds);
            if (StartFailed(host)) return 1;
        }
    } else {
        auto next = std::chrono::steady_clock::now();
        while (!Quitting()) {
            host.Step(kFrameSeconds);
            if (StartFailed(host)) return 1;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    if (!cl.screenshot.empty() &&
        !RenderWorldToPng(host.world(), cl.screenshot, cl.windowWidth, cl.windowHeight)) {
        std::fprintf(stderr, "brawnix-gym: could not save %s\n", cl.screenshot.string().c_str());
        return 1;
    }
    return 0;
}

int RunWindow(GameHost& host, const CommandLine& cl, Window& window) {
    World& world = host.world();
    RenderSystem* render = RenderSystem::Of(world);
    render->SetBackend(std::make_unique<GLRenderBackend>(window));
    render->SetScreenSize(window.drawableWidth(), window.drawableHeight());
    InputSystem& input = InputSystem::Of(world);
    input.EnableSdlGamepads();
    input.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    WindowPump pump(world, host.saveFolder().empty() ? std::filesystem::path(".") : host.saveFolder());

    int frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!Quitting()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window.sdlWindow(), &ww, &wh);
        bool open = window.PollEvents([&](const SDL_Event& e) {
            pump.Handle(e, window.drawableWidth(), window.drawableHeight(), ww, wh);
        });
        if (!open) break;
        auto now = std::chrono::steady_clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        host.Step(cl.frames >= 0 ? kFrameSeconds : real);
        if (StartFailed(host)) return 1;
        ++frame;
        const bool lastFrame = cl.frames >= 0 && frame >= cl.frames;
        if (lastFrame && !cl.screenshot.empty()) render->RequestScreenshot(cl.screenshot);
        const bool drawn = cl.frames < 0 || (frame - 1) % cl.drawEvery == 0 || frame + 1 >= cl.frames;
        if (drawn) world.Render();
        if (lastFrame) break;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "brawnix-gym: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl->tablesDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(cl->tablesDir, ec)) {
            std::fprintf(stderr, "brawnix-gym: --tables %s is not a folder\n",
                         cl->tablesDir.string().c_str());
            return 2;
        }
        DataController::UseFolder(std::filesystem::absolute(cl->tablesDir, ec));
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    GameHostOptions options;
    options.dataDir = cl->dataDir;
    options.seed = cl->seed
                       ? cl->seed
                       : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.headless = cl->headless;
    options.start = cl->start;
    options.tutorial = cl->start.empty();
    if (cl->demo) options.firstScene = "Demo";
    // The window outlives the game, whose renderer draws into its context until the world is gone.
    std::unique_ptr<Window> window;
    if (!cl->headless) {
        Window::Options wo;
        wo.width = cl->windowWidth;
        wo.height = cl->windowHeight;
        window = Window::Create(wo);
        if (!window) Log::Warning("[app] no window could be opened; running headless");
    }
    GameHost host(std::move(options));
    // Engine services that need the machine's devices are installed before the first frame.
    if (window) host.world().AddSystem<AudioSystem>(SdlAudioBackend::Open());

    // Boot has logged the reason (stderr and the log file); printing it again would say it twice.
    if (!host.Boot()) return 1;
    Log::Debug("[app] save folder {}, tables {}", host.saveFolder().string(),
               DataController::Folder().string());
    int rc = window ? RunWindow(host, *cl, *window) : RunHeadless(host, *cl);
    host.Save();
    // A run whose progress never reached the disk did not succeed, whatever else went well.
    if (const std::string problem = host.SaveProblem(); !problem.empty()) {
        std::fprintf(stderr, "brawnix-gym: progress was not saved: %s\n", problem.c_str());
        if (rc == 0) rc = 1;
    }
    return rc;
}
