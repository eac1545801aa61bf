// The game. Headless runs step a fixed 1/60 s per frame so a run is the same on every machine.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "CommandLine.h"
#include "content/GameHost.h"
#include "platform/runtime/Log.h"

namespace {
std::atomic<bool> quitRequested{false};
void OnSignal(int) {
    quitRequested = true;
}
constexpr float kFrameSeconds = 1.0f / 60.0f;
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
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    GameHostOptions options;
    options.dataDir = cl->dataDir;
    options.seed = cl->seed
                       ? cl->seed
                       : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.headless = true;  // the window arrives with the renderer
    GameHost host(std::move(options));
    if (!host.Boot()) {
        std::fprintf(stderr, "brawnix-gym: %s\n", host.bootError().c_str());
        return 1;
    }
    Log::Debug("[app] save folder " + host.saveFolder().string());

    if (cl->frames >= 0) {
        for (int i = 0; i < cl->frames && !quitRequested; ++i)
            host.Step(kFrameSeconds);
    } else {
        // Real time until interrupted.
        auto next = std::chrono::steady_clock::now();
        while (!quitRequested) {
            host.Step(kFrameSeconds);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    host.Save();
    return 0;
}
